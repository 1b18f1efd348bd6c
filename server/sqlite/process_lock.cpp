#include "server/sqlite/process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/sqlite/connection.h"

namespace tabby::server::sqlite {

ProcessLock::ProcessLock(const std::string& database_path) {
    // A file of its own: SQLite's locks on the database are POSIX record locks, which an
    // flock on the same file could meet on some network file systems.
    std::string path = database_path + ".server-lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw StorageError("cannot open " + path + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd_);
        if (error == EWOULDBLOCK) {
            throw StorageError("another tabby-server is already using the database " + database_path +
                               "; one server process per SQLite database");
        }
        throw StorageError("cannot lock " + path + ": " + std::strerror(error));
    }
}

ProcessLock::~ProcessLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tabby::server::sqlite
