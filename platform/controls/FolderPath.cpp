#include "platform/controls/FolderPath.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace folderPath {

std::string normalize(const std::string& path, const std::string& base) {
    const std::string full = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= full.size()) {
        std::size_t end = full.find('/', at);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

std::vector<std::string> split(const std::string& folder) {
    std::vector<std::string> names;
    std::size_t at = 1;
    while (at < folder.size()) {
        std::size_t end = folder.find('/', at);
        if (end == std::string::npos) end = folder.size();
        if (end > at) names.push_back(folder.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::string child(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isWithin(const std::string& folder, const std::string& prefix) {
    if (prefix == "/") return !folder.empty() && folder[0] == '/';
    return folder.compare(0, prefix.size(), prefix) == 0 &&
           (folder.size() == prefix.size() || folder[prefix.size()] == '/');
}

std::string currentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace folderPath
