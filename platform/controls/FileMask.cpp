#include "platform/controls/FileMask.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerText(std::string text) {
    for (char& c : text) c = lower(c);
    return text;
}

bool endsWithNoCase(const std::string& name, const std::string& lowerSuffix) {
    if (name.size() < lowerSuffix.size()) return false;
    const std::size_t at = name.size() - lowerSuffix.size();
    for (std::size_t i = 0; i < lowerSuffix.size(); ++i)
        if (lower(name[at + i]) != lowerSuffix[i]) return false;
    return true;
}
}  // namespace

FileMask::FileMask(const std::string& mask) {
    std::size_t at = 0;
    while (true) {
        const std::size_t end = mask.find(';', at);
        pieces_.push_back(mask.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    for (const std::string& text : pieces_) {
        if (text.empty()) continue;
        Piece piece;
        piece.pattern = text;
        const std::string rest = text.substr(1);
        if (text[0] == '*' && rest.find_first_of("*?[\\") == std::string::npos) {
            piece.suffixOnly = true;
            piece.suffix = lowerText(rest);
        }
        compiled_.push_back(piece);
    }
}

bool FileMask::matches(const std::string& name) const {
    for (const Piece& piece : compiled_) {
        if (piece.suffixOnly ? endsWithNoCase(name, piece.suffix)
                             : fnmatch(piece.pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}
