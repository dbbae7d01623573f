#include "platform/registry/StoreFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/ReplaceFile.h"
#include "platform/registry/RegistryText.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

bool MakeFolders(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class ReadStatus { Ok, Missing, Failed, TooLarge };

ReadStatus ReadWhole(const std::string& path, std::string& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadStatus::Failed;
    if (st.st_size > StoreFile::MaxBytes) return ReadStatus::TooLarge;
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadStatus::Failed;
        if (n == 0) return ReadStatus::Ok;
        if (out.size() + static_cast<std::size_t>(n) > StoreFile::MaxBytes)
            return ReadStatus::TooLarge;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// A temporary left in our folder by a writer that died cannot belong to anyone else while we
// hold the lock.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(".pixane-") && name.ends_with(".tmp"))
            ::unlink((folder + '/' + std::string(name)).c_str());
    }
    ::closedir(dir);
}

// A name beside the store that no file has yet.
std::string AsideName(const std::string& path) {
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

std::string StoreFile::DefaultPath() {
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

RegistryDocument StoreFile::Read() const {
    std::string text;
    if (ReadWhole(path_, text) != ReadStatus::Ok) return {};
    RegistryParse parse = ParseRegistryText(text);
    if (!parse.Ok()) return {};
    return std::move(parse.document);
}

bool StoreFile::Update(const std::function<bool(RegistryDocument&)>& edit) {
    const std::string folder = FolderOf(path_);
    if (!MakeFolders(folder)) return false;
    Fd lock(::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.ok()) return false;
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR) return false;

    std::string text;
    const ReadStatus status = ReadWhole(path_, text);
    if (status == ReadStatus::Failed) return false;  // rewriting what we cannot read would lose it
    if (status != ReadStatus::Missing && ::access(path_.c_str(), W_OK) != 0) return false;
    RegistryParse parse;
    if (status == ReadStatus::Ok) parse = ParseRegistryText(text);
    const bool unparseable = status == ReadStatus::TooLarge || !parse.Ok();
    RegistryDocument document = unparseable ? RegistryDocument{} : std::move(parse.document);
    if (!edit(document)) return true;

    RemoveStaleTemporaries(folder);
    if (unparseable && ::rename(path_.c_str(), AsideName(path_).c_str()) != 0) return false;
    try {
        ReplaceFileContents(path_, FormatRegistryText(document));
    } catch (const Exception&) {
        return false;
    }
    return true;
}
