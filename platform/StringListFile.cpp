#include "platform/StringListFile.h"

#include <algorithm>

#include "platform/ReplaceFile.h"
#include "platform/graphics/FileBytes.h"

std::vector<std::string> SplitTextLines(std::string_view text) {
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < end) {
        const std::size_t stop = std::min(text.find_first_of("\r\n", at), end);
        lines.emplace_back(text.substr(at, stop - at));
        at = stop;
        if (at < end && text[at] == '\r') ++at;
        if (at < end && text[at] == '\n') ++at;
    }
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> LoadStringListFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return SplitTextLines(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void SaveStringListFile(const std::string& path, const std::vector<std::string>& lines) {
    ReplaceFileContents(path, JoinTextLines(lines));
}
