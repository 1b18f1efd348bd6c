/*
 * Appends tasks under a lock for RunPending to swap out.
 */
#include "host/main_thread_queue.h"

namespace tabby {

void MainThreadQueue::Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(task));
}

}  // namespace tabby
