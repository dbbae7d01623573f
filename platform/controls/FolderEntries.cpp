#include "platform/controls/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "platform/NameCollation.h"
#include "platform/controls/FileMask.h"

namespace {
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};
}  // namespace

FolderReading readFolder(const std::string& folder, bool wantFolders,
                         const std::function<bool(const std::string&)>& acceptFile) {
    FolderReading reading;
    const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
    if (!dir) return reading;
    const int dirFd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;  // hidden, and the "." and ".." entries
        // An entry whose record gives a kind that is not wanted is passed over before its name
        // is copied: the folder list reads a folder of many files for its few subfolders.
        const bool known = entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN;
        const bool mayBeFolder = wantFolders && (!known || entry->d_type == DT_DIR);
        const bool mayBeFile = acceptFile && (!known || entry->d_type == DT_REG);
        if (!mayBeFolder && !mayBeFile) continue;
        std::string name(entry->d_name);
        // The name test comes before the stat that a link needs: it is cheaper.
        const bool fileWanted = mayBeFile && acceptFile(name);
        if (!mayBeFolder && !fileWanted) continue;
        mode_t mode = entry->d_type == DT_DIR ? S_IFDIR : S_IFREG;
        if (!known) {
            struct stat st;
            if (fstatat(dirFd, entry->d_name, &st, 0) != 0) continue;
            mode = st.st_mode;
        }
        if (mayBeFolder && S_ISDIR(mode)) {
            reading.folders.push_back(std::move(name));
        } else if (fileWanted && S_ISREG(mode)) {
            reading.files.push_back(std::move(name));
        }
    }
    return reading;
}

std::vector<std::string> sortedNames(std::vector<std::string> names) {
    NameCollation::forUser().sort(names);
    return names;
}

std::vector<std::string> listMatchingFiles(const std::string& folder, const FileMask& mask) {
    return sortedNames(readFolder(folder, false, [&mask](const std::string& name) {
                           return mask.matches(name);
                       }).files);
}

std::vector<std::string> sortedMatches(std::vector<std::string> names, const FileMask& mask) {
    std::erase_if(names, [&mask](const std::string& name) { return !mask.matches(name); });
    return sortedNames(std::move(names));
}
