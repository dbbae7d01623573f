#pragma once
// Reading a folder for the browsing lists: its subfolders and regular files, hidden ones left
// out, and the files that the file list's mask lets through, in the user's name order.

#include <functional>
#include <string>
#include <vector>

class FileMask;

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

// The regular files of folder (symbolic links to one count) that match the mask and are not
// hidden, in the user's name order (NameCollation). A folder that cannot be read gives none.
std::vector<std::string> listMatchingFiles(const std::string& folder, const FileMask& mask);
// Of the names of regular files, those that match the mask, in the user's name order.
std::vector<std::string> sortedMatches(std::vector<std::string> names, const FileMask& mask);
