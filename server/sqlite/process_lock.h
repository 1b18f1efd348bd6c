#pragma once
// Keeps a second server off a database this process is using. The ranking, the caches and
// the login limiter live in this process's memory, so two processes writing one file would
// serve stale answers; the second one is refused at start instead. The lock is an flock on
// a file beside the database and ends with the process, however it ends.

#include <string>

namespace tabby::server::sqlite {

class ProcessLock {
public:
    // Throws StorageError when another process holds the lock for `database_path`.
    explicit ProcessLock(const std::string& database_path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace tabby::server::sqlite
