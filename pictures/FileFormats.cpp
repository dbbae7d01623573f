#include "pictures/FileFormats.h"

namespace {
std::vector<FileFormat>& table() {
    static std::vector<FileFormat> formats;
    return formats;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The built-in kinds, then JPEG's entries, as at program start; filled before anything else
// reads or extends the table, so that later registrations always come after them.
std::vector<FileFormat>& filledTable() {
    static bool filled = false;
    if (!filled) {
        filled = true;
        registerBuiltInFormats();
        registerJpegFormats();
    }
    return table();
}
}  // namespace

void registerFileFormat(const std::string& extension, const std::string& description,
                        GraphicFactory factory) {
    filledTable().push_back({extension, description, std::move(factory)});
}

const std::vector<FileFormat>& fileFormats() { return filledTable(); }

const FileFormat* findFileFormat(const std::string& extension) {
    const std::vector<FileFormat>& formats = filledTable();
    for (auto it = formats.rbegin(); it != formats.rend(); ++it)
        if (sameIgnoringCase(it->extension, extension)) return &*it;
    return nullptr;
}

std::string pictureExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return {};
    if (path.find_first_of("/:", dot + 1) != std::string::npos) return {};
    return path.substr(dot + 1);
}
