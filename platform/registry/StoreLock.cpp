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
    bool locked = false;
    bool abandoned = false;
};

// flock cannot time out, so the blocking wait runs on a thread of its own, through a duplicate
// of the descriptor (a lock belongs to the open file, so one taken through the duplicate is ours).
// A wait given up leaves that thread to release the lock the moment it gets it. Blocking, unlike
// polling, keeps the kernel's queue, so that a busy writer cannot starve a waiting one.
bool lockWithin(int fd, std::chrono::milliseconds bound) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    const int waiterFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (waiterFd < 0) return false;
    const auto wait = std::make_shared<Wait>();
    try {
        std::thread([waiterFd, wait] {
            int result;
            while ((result = ::flock(waiterFd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const std::lock_guard guard(wait->mutex);
            if (wait->abandoned && result == 0) ::flock(waiterFd, LOCK_UN);
            ::close(waiterFd);
            wait->locked = result == 0;
            wait->finished = true;
            wait->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(waiterFd);
        return false;
    }
    std::unique_lock guard(wait->mutex);
    if (wait->done.wait_for(guard, bound, [&] { return wait->finished; })) return wait->locked;
    wait->abandoned = true;
    return false;
}

}  // namespace

StoreLock::StoreLock(const std::string& path, std::chrono::milliseconds wait) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd_ < 0) return;
    struct stat info {};
    held_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && lockWithin(fd_, wait);
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}
