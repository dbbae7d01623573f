#pragma once
// Folder paths as the browsing controls keep them: absolute, "/" between names, no "." or ".."
// parts, no doubled or trailing "/" (the root alone is "/"). Symbolic links are kept by name, as a
// shell's "cd" keeps them.

#include <string>
#include <vector>

namespace folderPath {
// Resolves path against base (itself a folder path) without touching the file system.
std::string normalize(const std::string& path, const std::string& base);
// The names from the root down: "/a/b" gives {"a", "b"}; "/" gives none.
std::vector<std::string> split(const std::string& folder);
// folder + "/" + name, without doubling the root's "/".
std::string child(const std::string& folder, const std::string& name);
// Whether folder is prefix or lies below it.
bool isWithin(const std::string& folder, const std::string& prefix);
// The process's current directory; "/" when it cannot be read.
std::string currentDirectory();
}  // namespace folderPath
