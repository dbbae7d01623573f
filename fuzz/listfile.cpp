// Slide list files as read: the lines never hold a line end or a NUL, and writing them out and
// reading them again gives the same lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/StringListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitTextLines(text);
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
        bytes += line.size();
    }
    if (bytes > size) std::abort();
    if (SplitTextLines(JoinTextLines(lines)) != lines) std::abort();
    return 0;
}
