#include "platform/registry/StoreFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "base/Exceptions.h"
#include "base/InputFile.h"
#include "platform/ReplaceFile.h"
#include "platform/registry/RegistryText.h"
#include "platform/registry/StoreLock.h"

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// 0 once the folder is there, else the errno of the step that failed (ENOTDIR: something else
// stands in its place).
int makeFolders(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::string parent = folderOf(folder);
    if (parent != folder) {
        if (const int error = makeFolders(parent)) return error;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

struct ReadResult {
    ReadStatus status;
    int error = 0;  // when Failed
};

// Which file was read: a writer's rename gives the store a new one, any other change a new time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{}, changed{};

    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

ReadResult readWhole(const InputFile& file, std::string& out) {
    if (!file.isOpen())
        return file.missing() ? ReadResult{ReadStatus::Missing}
                              : ReadResult{ReadStatus::Failed, file.error()};
    if (file.size() > StoreFile::kMaxBytes) return {ReadStatus::TooLarge};
    out.clear();
    out.reserve(std::size_t(file.size()));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {ReadStatus::Failed, errno};
        if (n == 0) return {ReadStatus::Ok};
        if (out.size() + static_cast<std::size_t>(n) > StoreFile::kMaxBytes)
            return {ReadStatus::TooLarge};
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The last store read and what it held. A start reads the store once per value, so an unchanged
// file is parsed only once.
struct LastRead {
    std::mutex mutex;
    std::string path;
    FileIdentity identity;
    std::shared_ptr<const RegistryDocument> document;
};

LastRead& lastRead() {
    static LastRead last;
    return last;
}

// A name beside the store that no file has yet.
std::string asideName(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string name = path + ".bad-" + stamp;
    struct stat st;
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n)
        name = path + ".bad-" + stamp + "-" + std::to_string(n);
    return name;
}

}  // namespace

std::string StoreFile::defaultPath() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "";
        }
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/pixane/user.reg";
}

StoreFile::StoreFile(std::string path) : path_(std::move(path)) {}

std::shared_ptr<const RegistryDocument> StoreFile::read() const {
    static const auto empty = std::make_shared<const RegistryDocument>();
    const InputFile file(path_);
    struct stat st {};
    if (!file.isOpen() || ::fstat(file.fd(), &st) != 0) return empty;
    const FileIdentity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    LastRead& last = lastRead();
    {
        const std::lock_guard guard(last.mutex);
        if (last.document && last.path == path_ && last.identity == identity) return last.document;
    }
    std::string text;
    if (readWhole(file, text).status != ReadStatus::Ok) return empty;
    RegistryParse parse = parseRegistryText(text);
    auto document =
        parse.ok() ? std::make_shared<const RegistryDocument>(std::move(parse.document)) : empty;
    const std::lock_guard guard(last.mutex);
    last.path = path_;
    last.identity = identity;
    last.document = document;
    return document;
}

StoreChange StoreFile::update(const std::function<bool(RegistryDocument&)>& edit,
                              std::chrono::milliseconds lockWait) {
    const auto failed = [](StoreStep step, int error) {
        return StoreChange{StoreFailure{step, error}};
    };
    const std::string folder = folderOf(path_);
    if (const int error = makeFolders(folder)) return failed(StoreStep::MakeFolder, error);
    const StoreLock lock(path_ + ".lock", lockWait);
    if (!lock.held()) return failed(StoreStep::Lock, lock.error());

    std::string text;
    const ReadResult read = readWhole(InputFile(path_), text);
    const ReadStatus status = read.status;
    // Rewriting what we cannot read would lose it.
    if (status == ReadStatus::Failed) return failed(StoreStep::Read, read.error);
    if (status != ReadStatus::Missing && ::access(path_.c_str(), W_OK) != 0)
        return failed(StoreStep::CheckWritable, errno);
    RegistryParse parse;
    if (status == ReadStatus::Ok) parse = parseRegistryText(text);
    const bool unparseable = status == ReadStatus::TooLarge || !parse.ok();
    RegistryDocument document = unparseable ? RegistryDocument{} : std::move(parse.document);
    if (!edit(document)) return {};

    // The bad file gets a second name before the store's is given to the new one, so that the
    // store is there at every moment. Without hard links it is renamed instead.
    std::string aside;
    if (unparseable) {
        aside = asideName(path_);
        const bool linked =
            ::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!linked && ::rename(path_.c_str(), aside.c_str()) != 0)
            return failed(StoreStep::SetAside, errno);
        if (!linked) aside.clear();
    }
    try {
        replaceFileContents(path_, formatRegistryText(document));
    } catch (const Exception&) {
        // As the failed call left it: undoing the attempt on the way here (removing the
        // temporary file) succeeds and leaves it be.
        const int error = errno;
        if (!aside.empty()) ::unlink(aside.c_str());  // the store still holds the bad bytes
        return failed(StoreStep::Write, error);
    }
    return {};
}
