#pragma once
// Opens links with the desktop's opener program (xdg-open by default). The address is handed
// over as one argument, never through a shell. The game does not wait for the program; it is
// reaped once it has finished.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "common/result.h"
#include "host/links.h"

namespace tabby {

class SystemLinkOpener : public LinkOpener {
public:
    explicit SystemLinkOpener(std::string program = "xdg-open");
    ~SystemLinkOpener() override;
    SystemLinkOpener(const SystemLinkOpener&) = delete;
    SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

    void OpenUrl(std::string_view url) override;
    // Told the address of a link the opener program could not be started for.
    void SetFallback(std::function<void(std::string_view url)> fallback) { fallback_ = std::move(fallback); }

    // How the last start of the opener went.
    const Result<void>& lastResult() const { return lastResult_; }
    // Waits for every started program (tests, shutdown).
    void WaitForAll();

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> running_;
    Result<void> lastResult_;
    std::function<void(std::string_view)> fallback_;
};

}  // namespace tabby
