#include "platform/registry/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// What the waiting thread and the one that gave it the wait share.
struct Wait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int error = 0;  // of the waiting flock
    bool abandoned = false;
};

// flock cannot time out, so the blocking wait runs on a thread of its own, through a duplicate
// of the descriptor (a lock belongs to the open file, so one taken through the duplicate is ours).
// A wait given up leaves that thread to release the lock the moment it gets it. Blocking, unlike
// polling, keeps the kernel's queue, so that a busy writer cannot starve a waiting one.
// 0 once locked, else why not (see StoreLock::error).
int lockWithin(int fd, std::chrono::milliseconds bound) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK) return errno;
    const int waiterFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (waiterFd < 0) return errno;
    const auto wait = std::make_shared<Wait>();
    try {
        std::thread([waiterFd, wait] {
            int result;
            while ((result = ::flock(waiterFd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const int error = result == 0 ? 0 : errno;
            const std::lock_guard guard(wait->mutex);
            if (wait->abandoned && result == 0) ::flock(waiterFd, LOCK_UN);
            ::close(waiterFd);
            wait->error = error;
            wait->finished = true;
            wait->done.notify_one();
        }).detach();
    } catch (const std::system_error& e) {
        ::close(waiterFd);
        return e.code().value();
    }
    std::unique_lock guard(wait->mutex);
    if (wait->done.wait_for(guard, bound, [&] { return wait->finished; })) return wait->error;
    wait->abandoned = true;
    return ETIMEDOUT;
}

}  // namespace

StoreLock::StoreLock(const std::string& path, std::chrono::milliseconds wait) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        error_ = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error_ = EINVAL;
    } else {
        error_ = lockWithin(fd_, wait);
    }
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}
