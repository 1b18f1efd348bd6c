#pragma once
// A one-line progress bar on standard error for long runs; silent when standard error is
// not a terminal, so logs and pipes stay clean.

#include <string>

namespace tabby::level_tool {

class ProgressBar {
public:
    ProgressBar(std::string label, int total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(int done);
    // Ends the bar's line so that normal output can follow.
    void Finish();

private:
    std::string label_;
    int total_;
    bool enabled_;
    bool shown_ = false;
};

}  // namespace tabby::level_tool
