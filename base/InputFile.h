#pragma once
// A file opened for reading that can never hold the program up: anything but a regular file (a
// FIFO, a device, a socket, a folder) is refused before it is opened, and again once it is open in
// case it was swapped meanwhile, and the open itself never waits (a FIFO's writer, a device).
// Links are followed. Closed on every path.

#include <cstdint>
#include <string>

class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Nothing at the path (ENOENT); any other failure, a refused kind of file included, is not.
    bool missing() const { return missing_; }
    // Why it is not open: the errno of the call that failed, EISDIR for a folder and EINVAL for
    // another kind of file that is refused.
    int error() const { return error_; }
    int fd() const { return fd_; }
    // The size when the file was opened; it may change while it is read.
    std::int64_t size() const { return size_; }

private:
    int fd_ = -1;
    bool missing_ = false;
    int error_ = 0;
    std::int64_t size_ = 0;
};
