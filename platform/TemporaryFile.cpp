#include "platform/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

namespace {
constexpr std::string_view kPrefix = ".pixane-";
constexpr std::string_view kSuffix = ".tmp";
constexpr int kNameAttempts = 100;

std::string randomName(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, "/.pixane-%08x.tmp", unsigned(random()));
    return folder + name;
}

bool isTemporaryName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    const std::string_view digits =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    return digits.size() == 8 &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Linking a file that has no name needs its /proc entry.
bool canLinkUnnamed() { return ::access("/proc/self/fd", X_OK) == 0; }

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }
}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder) : folder_(folder) {
    if (canLinkUnnamed()) {
        fd_ = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        if (fd_ < 0) error_ = errno;
        // Only a file system without unnamed files goes on to a named one.
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
    }
    for (int attempt = 0; fd_ < 0 && attempt < kNameAttempts; ++attempt) {
        path_ = randomName(folder);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        path_.clear();
        return;
    }
    // Held until the file is closed: it marks the file as being written.
    ::flock(fd_, LOCK_EX | LOCK_NB);
}

TemporaryFile::~TemporaryFile() {
    if (!placed_ && !path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

// A name beside the target for an unnamed file, for the moment between link and rename.
bool TemporaryFile::linkBeside() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = randomName(folder_);
        if (::linkat(AT_FDCWD, procPath(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            path_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool TemporaryFile::placeAt(const std::string& target) {
    if (fd_ < 0 || placed_) return false;
    // A target that does not exist yet gets an unnamed file's name straight away.
    if (path_.empty() && ::linkat(AT_FDCWD, procPath(fd_).c_str(), AT_FDCWD, target.c_str(),
                                  AT_SYMLINK_FOLLOW) == 0) {
        placed_ = true;
        return true;
    }
    if (path_.empty() && errno != EEXIST) return false;
    // The old file is held open over the rename, so that freeing its blocks comes after it: an
    // unnamed file then has a name of its own only between two system calls.
    const int old =
        ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    placed_ = (!path_.empty() || linkBeside()) && ::rename(path_.c_str(), target.c_str()) == 0;
    if (old >= 0) ::close(old);
    return placed_;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // A named file is created a moment before its writer locks it: an empty one is given time.
        const bool stale =
            ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            (held.st_size > 0 || now - held.st_mtime > 10) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Still the same file under that name: nothing else may be removed by mistake.
        if (stale && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}
