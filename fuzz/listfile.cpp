// Slide list files as read: the lines never hold a line end or a NUL, text read in two pieces
// (cut where the first byte says) gives the same lines as read whole, and writing the lines out
// and reading them again gives the same lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/StringListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = splitTextLines(text);
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
        bytes += line.size();
    }
    if (bytes > size) std::abort();

    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    std::vector<std::string> pieces;
    const TextLineSplitter::Sink add = [&](std::string&& line) { pieces.push_back(line); };
    TextLineSplitter splitter;
    splitter.feed(text.substr(0, cut), add);
    splitter.feed(text.substr(cut), add);
    splitter.finish(add);
    if (pieces != lines) std::abort();

    if (splitTextLines(joinTextLines(lines)) != lines) std::abort();
    return 0;
}
