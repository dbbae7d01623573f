#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/Exceptions.h"
#include "platform/TemporaryFile.h"

namespace {
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a save lands in: links are followed one by one, so that a dangling link names
// the file to create. Empty when the links go round in a loop.
std::string resolvedTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> buffer(4096);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length <= 0 || std::size_t(length) == buffer.size()) return {};
        const std::string link(buffer.data(), std::size_t(length));
        path = link.front() == '/' ? link : folderOf(path) + '/' + link;
    }
    return {};
}

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
        offset += written;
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

// Where no new file may be made beside it, a file that may be written is rewritten where it
// stands. The room is claimed first, so that a full disk fails before an old byte is touched;
// from there on, a crash leaves the start of the new bytes over the rest of the old ones.
void rewriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) raiseFCreate(path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        raiseFCreate(path);
    }
    const auto size = off_t(bytes.size());
    if (size > info.st_size) {
        const int refused = ::posix_fallocate(fd, 0, size);
        if (refused != 0) {
            (void)!::ftruncate(fd, info.st_size);
            ::close(fd);
            raiseWriteError();
        }
    }
    const bool written = writeAll(fd, bytes, 0) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) raiseWriteError();
}
}  // namespace

void replaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    if (target.empty()) raiseFCreate(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Renaming over a folder fails anyway; over a device or a pipe it would put a plain file in
    // its place.
    if (exists && !S_ISREG(existing.st_mode)) raiseFCreate(path);
    // The rename would replace a file that may not be written, which overwriting it in place
    // could not.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) raiseFCreate(path);

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    TemporaryFile temporary(folder);
    if (!temporary.isOpen()) {
        if (exists && (temporary.error() == EACCES || temporary.error() == EPERM))
            return rewriteInPlace(target, path, bytes);
        raiseFCreate(path);
    }
    if (exists) {
        // The owner first: changing it clears the set-id bits that the mode then restores. Only
        // root may give a file away; a copy that stays ours must not be set-id in our name.
        mode_t mode = existing.st_mode & 07777;
        if (::fchown(temporary.fd(), existing.st_uid, existing.st_gid) != 0) {
            mode &= ~mode_t(S_ISUID | S_ISGID);
        }
        if (::fchmod(temporary.fd(), mode) != 0) raiseFCreate(path);
    }
    if (!writeAll(temporary.fd(), bytes, 0) || ::fsync(temporary.fd()) != 0) raiseWriteError();
    if (!temporary.placeAt(target)) raiseFCreate(path);
    syncFolder(folder);
}
