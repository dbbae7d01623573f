#pragma once
// Reading a folder for the browsing lists: the entries of one kind, hidden ones left out.

#include <functional>
#include <string>
#include <vector>

enum class EntryKind { Folder, RegularFile };

// The entries of folder of that kind (a symbolic link counts as what it points to) whose names
// do not start with "." and pass accept, sorted by name without regard to case. A folder that
// cannot be read gives none.
std::vector<std::string> listEntries(const std::string& folder, EntryKind kind,
                                     const std::function<bool(const std::string&)>& accept = {});
