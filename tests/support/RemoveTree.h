#pragma once
// Removing a test's folder with everything in it: names of any bytes (a name that is not UTF-8
// defeats QDir), and folders a test left without write or search rights.

#include <ftw.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

inline void removeTree(const std::string& folder) {
    ::nftw(
        folder.c_str(),
        [](const char* path, const struct stat* info, int kind, struct FTW*) {
            if (kind == FTW_D || kind == FTW_DNR) ::chmod(path, (info->st_mode & 07777) | 0700);
            return 0;
        },
        16, FTW_PHYS);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
