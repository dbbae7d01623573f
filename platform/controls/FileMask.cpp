#include "platform/controls/FileMask.h"

#include <fnmatch.h>

#include <QChar>
#include <algorithm>
#include <cstring>

#include "platform/controls/FolderEntries.h"

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerText(std::string text) {
    for (char& c : text) c = lower(c);
    return text;
}

// Above every character: a byte that starts no valid UTF-8 sequence sorts after all text.
constexpr char32_t kStrayByte = 0x110000;

// The character of a UTF-8 name at i, simply case-folded, moving i past it.
char32_t nextFolded(const std::string& name, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (lead < 0x80) {
        ++i;
        return static_cast<unsigned char>(lower(static_cast<char>(lead)));
    }
    const int more = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x3F >> more);
    bool valid = more > 0 && name.size() - i > std::size_t(more);
    for (int k = 1; valid && k <= more; ++k) {
        const auto next = static_cast<unsigned char>(name[i + std::size_t(k)]);
        valid = (next & 0xC0) == 0x80;
        c = c << 6 | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (!valid || c < kShortest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kStrayByte + lead;
    }
    i += std::size_t(more) + 1;
    return QChar::toCaseFolded(c);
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

bool FileMask::Matches(const std::string& name) const {
    for (const Piece& piece : compiled_) {
        if (piece.suffixOnly ? endsWithNoCase(name, piece.suffix)
                             : fnmatch(piece.pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

bool nameLessNoCase(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto p = static_cast<unsigned char>(a[i]), q = static_cast<unsigned char>(b[j]);
        if ((p | q) < 0x80) {  // the common case, kept quick for folders of many files
            const auto x = static_cast<unsigned char>(lower(static_cast<char>(p)));
            const auto y = static_cast<unsigned char>(lower(static_cast<char>(q)));
            if (x != y) return x < y;
            ++i, ++j;
            continue;
        }
        const char32_t x = nextFolded(a, i), y = nextFolded(b, j);
        if (x != y) return x < y;
    }
    if (i < a.size() || j < b.size()) return j < b.size();  // a prefix comes first
    return a < b;
}

std::vector<std::string> listMatchingFiles(const std::string& folder, const FileMask& mask) {
    return listEntries(folder, EntryKind::RegularFile,
                       [&mask](const std::string& name) { return mask.Matches(name); });
}
