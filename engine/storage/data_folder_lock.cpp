#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder) {
    DataFolderLock lock;
    const std::filesystem::path file = folder / kFileName;
    // Opening an existing file changes nothing in it, so a second instance touches no file.
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        lock.reason_ = file.string() + ": " + std::strerror(errno);
        return lock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.status_ = Status::Busy;
        } else {
            lock.reason_ = file.string() + ": " + std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.status_ = Status::Held;
    return lock;
}

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      status_(std::exchange(other.status_, Status::Unavailable)),
      reason_(std::move(other.reason_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        status_ = std::exchange(other.status_, Status::Unavailable);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

void DataFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
    fd_ = -1;
    if (status_ == Status::Held) status_ = Status::Unavailable;
}

}  // namespace engine
