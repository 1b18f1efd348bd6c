/*
 * Redraws one line of standard error in place by starting each draw with a carriage return. A flag
 * remembers whether a line is open, so Finish, called directly or by the destructor, ends it once
 * and does nothing if no bar was drawn.
 */
#include "apps/tabby-levels/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace tabby::level_tool {

namespace {
constexpr int kBarWidth = 40;
}

ProgressBar::ProgressBar(std::string label, int total)
    : label_(std::move(label)), total_(total), enabled_(isatty(fileno(stderr)) != 0 && total > 0) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Finish() {
    if (!shown_) return;
    std::fputc('\n', stderr);
    shown_ = false;
}

void ProgressBar::Show(int done) {
    if (!enabled_) return;
    // Integer division rounds down: 3 of 8 fills 40 * 3 / 8 = 15 places. `done` must stay within 0
    // and the total, or one of the two lengths below turns negative.
    const int filled = kBarWidth * done / total_;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), ' ');
    std::fprintf(stderr, "\r%s [%s] %d/%d", label_.c_str(), bar.c_str(), done, total_);
    std::fflush(stderr);
    shown_ = true;
}

}  // namespace tabby::level_tool
