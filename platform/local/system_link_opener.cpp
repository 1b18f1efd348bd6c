/*
 * Starts the opener as a child process for each link and keeps its pid until waitpid has collected
 * it. Finished children are collected on the next OpenUrl and in the destructor, without blocking.
 */
#include "platform/local/system_link_opener.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>

extern char** environ;

namespace tabby {

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() { ReapFinished(); }

void SystemLinkOpener::OpenUrl(std::string_view url) {
    ReapFinished();
    // The argument list needs null-terminated, writable text, which a string_view does not give.
    std::string address(url);
    char* argv[] = {program_.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        lastResult_ = Error{"cannot start " + program_ + ": " + std::strerror(error)};
        if (fallback_) fallback_(url);
        return;
    }
    lastResult_ = {};
    running_.push_back(pid);
}

void SystemLinkOpener::ReapFinished() {
    for (size_t i = 0; i < running_.size();) {
        int status = 0;
        // Zero means the child is still running; a collected child or a waitpid error drops the
        // entry.
        if (waitpid(running_[i], &status, WNOHANG) == 0) {
            ++i;
        } else {
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SystemLinkOpener::WaitForAll() {
    for (pid_t pid : running_) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    running_.clear();
}

}  // namespace tabby
