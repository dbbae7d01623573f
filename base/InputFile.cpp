/*
 * Checks the kind of file by path, opens it, then checks the open descriptor again. Only a
 * descriptor that passes reaches fd_, so isOpen() and the destructor can go by that field alone.
 */
#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
int refusedKind(const struct stat& info) { return S_ISDIR(info.st_mode) ? EISDIR : EINVAL; }
}  // namespace

InputFile::InputFile(const std::string& path) {
    // Opening a device may act on it (a tape rewinds), so the kind is looked at first.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error_ = errno;
        missing_ = errno == ENOENT;
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = refusedKind(info);
        return;
    }
    // O_NONBLOCK keeps a FIFO swapped in after the first check from stalling the open; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error_ = errno;
        missing_ = errno == ENOENT;
        return;
    }
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error_ = refusedKind(info);
    }
    if (error_ != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = info.st_size;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}
