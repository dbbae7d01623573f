#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/Exceptions.h"

namespace {
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is replaced through: its target is the file that changes.
std::string resolvedTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The temporary file beside the target, removed again unless it took the target's place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "/.pixane-%08x.tmp", unsigned(random()));
            path_ = folder + name;
            // 0666 less the umask, as any new file gets.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { kept_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// Makes the rename itself last; a failure here loses nothing, so it is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Renaming over a folder fails anyway; over a device or a pipe it would put a plain file in
    // its place.
    if (exists && !S_ISREG(existing.st_mode)) RaiseFCreate(path);
    // The rename would replace a file that may not be written, which overwriting it in place
    // could not.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) RaiseFCreate(path);

    const std::string folder = folderOf(target);
    TemporaryFile temporary(folder);
    if (temporary.fd() < 0) RaiseFCreate(path);
    if (exists) {
        // The owner first: changing it clears the set-id bits that the mode then restores.
        (void)::fchown(temporary.fd(), existing.st_uid, existing.st_gid);
        if (::fchmod(temporary.fd(), existing.st_mode & 07777) != 0) RaiseFCreate(path);
    }
    if (!writeAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0 || !temporary.close()) {
        RaiseWriteError();
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) RaiseFCreate(path);
    temporary.keep();
    syncFolder(folder);
}
