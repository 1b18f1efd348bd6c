/*
 * Runs database work from many threads on one thread, joining waiting jobs into a shared
 * transaction. Submit queues a job and blocks; Loop takes up to max_batch_ jobs and RunBatch
 * reports each result only after the commit. The mutex guards the queue and the stop flag, not the
 * database work.
 */
#include "server/sqlite/write_queue.h"

#include <vector>

namespace tabby::server::sqlite {

// The thread may enter Loop at once, so the members Loop uses must be initialised before thread_.
WriteQueue::WriteQueue(std::unique_ptr<Connection> connection, size_t max_batch)
    : connection_(std::move(connection)), max_batch_(max_batch), thread_([this] { Loop(); }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteQueue::Submit(std::function<void(Connection&)> work) {
    // The job lives on this stack and the queue holds only its address, which stays valid because
    // get() blocks until RunBatch has answered. Calling Submit from inside a job would therefore
    // wait forever.
    Job job{std::move(work), {}};
    std::future<void> done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(&job);
    }
    wake_.notify_one();
    done.get();
}

void WriteQueue::Loop() {
    std::deque<Job*> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to write
            while (!jobs_.empty() && batch.size() < max_batch_) {
                batch.push_back(jobs_.front());
                jobs_.pop_front();
            }
        }
        RunBatch(batch);
        batch.clear();
    }
}

void WriteQueue::RunBatch(std::deque<Job*>& batch) {
    std::vector<std::exception_ptr> failures(batch.size());
    std::exception_ptr batch_failure;
    try {
        Transaction transaction(*connection_, "BEGIN IMMEDIATE");
        for (size_t i = 0; i < batch.size(); ++i) {
            connection_->Execute("SAVEPOINT job");
            try {
                batch[i]->work(*connection_);
                connection_->Execute("RELEASE job");
            } catch (...) {
                failures[i] = std::current_exception();
                connection_->Execute("ROLLBACK TO job");
                // ROLLBACK TO undoes the job but keeps the savepoint open, so it still has to be
                // released.
                connection_->Execute("RELEASE job");
            }
        }
        transaction.Commit();
    } catch (...) {
        batch_failure = std::current_exception();
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        // A failed commit fails the whole batch, including jobs whose own work succeeded.
        std::exception_ptr failure = batch_failure ? batch_failure : failures[i];
        if (failure) {
            batch[i]->done.set_exception(failure);
        } else {
            batch[i]->done.set_value();
        }
    }
}

}  // namespace tabby::server::sqlite
