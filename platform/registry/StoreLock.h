#pragma once
// The exclusive advisory lock that every change of the store is made under (flock on a file
// beside it). The wait for another holder is bounded: a copy of the program that hangs while
// holding the lock, or any other process, makes a change fail instead of freezing this one.

#include <chrono>
#include <string>

class StoreLock {
public:
    StoreLock(const std::string& path, std::chrono::milliseconds wait);
    ~StoreLock();  // releases the lock
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return error_ == 0; }
    // Why it is not held: the errno of the call that failed, ETIMEDOUT when the wait ran out,
    // EINVAL when the lock file is not a regular file.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};
