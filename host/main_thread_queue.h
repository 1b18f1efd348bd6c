#pragma once
// Work posted from any thread (backend completions) to run on the main thread at the start
// of the next frame, in the order posted.

#include <functional>
#include <mutex>
#include <vector>

namespace tabby {

class MainThreadQueue {
public:
    void Post(std::function<void()> task);
    // Frame loop: runs everything posted before the call; tasks posted meanwhile wait.
    template <class Guard>
    void RunPending(Guard&& guard) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.swap(posted_);
        }
        for (auto& task : running_) guard(task);
        running_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
};

}  // namespace tabby
