#include "platform/controls/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/controls/FileMask.h"

namespace {
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool isKind(int dirFd, const dirent& entry, EntryKind kind) {
    const unsigned char wanted = kind == EntryKind::Folder ? DT_DIR : DT_REG;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return entry.d_type == wanted;
    struct stat st;
    if (fstatat(dirFd, entry.d_name, &st, 0) != 0) return false;
    return kind == EntryKind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}
}  // namespace

std::vector<std::string> listEntries(const std::string& folder, EntryKind kind,
                                     const std::function<bool(const std::string&)>& accept) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
    if (!dir) return names;
    const int dirFd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;  // hidden, and the "." and ".." entries
        std::string name(entry->d_name);
        // The name test first: it is cheaper than the stat a link needs.
        if (accept && !accept(name)) continue;
        if (isKind(dirFd, *entry, kind)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), nameLessNoCase);
    return names;
}
