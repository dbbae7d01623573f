#pragma once
// Reading a folder for the browsing lists: its subfolders and regular files, hidden ones left out.

#include <functional>
#include <string>
#include <vector>

// One reading of a folder, names in the order the folder gave them. A symbolic link counts as
// what it points to; names that start with "." are hidden and left out.
struct FolderReading {
    std::vector<std::string> folders;
    std::vector<std::string> files;  // regular files
};

// Reads folder once: its subfolders when wantFolders, and its regular files whose names pass
// acceptFile (none when acceptFile is empty). A folder that cannot be read gives none.
FolderReading readFolder(const std::string& folder, bool wantFolders,
                         const std::function<bool(const std::string&)>& acceptFile);

// The names in the user's name order (NameCollation).
std::vector<std::string> sortedNames(std::vector<std::string> names);
