#pragma once
// A list of strings kept as a plain text file of 8-bit lines, taken byte for byte.
// Written: every line followed by CR LF. Read: a line ends at CR, at LF or at the end of the
// text, and one CR then one LF are skipped after it, so CR LF, LF and CR all end a line and
// LF CR ends two; a byte 0 ends the text. Nothing is trimmed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a list file may hold: far above any real list (a million pictures), low enough that
// reading one at its limits takes a moment and little memory.
struct StringListLimits {
    std::int64_t maxBytes;
    std::size_t maxLines;
};
inline constexpr StringListLimits kStringListLimits{std::int64_t(64) << 20, 1'000'000};

// Cuts text into lines as it arrives in pieces: the lines of the pieces joined.
class TextLineSplitter {
public:
    using Sink = std::function<void(std::string&&)>;
    // Hands each line that text completes to sink. Text after a NUL is ignored.
    void feed(std::string_view text, const Sink& sink);
    // The last line, when it has no line end.
    void finish(const Sink& sink);
    // A NUL has been seen: nothing more is read.
    bool ended() const { return ended_; }

private:
    std::string line_;
    bool afterCr_ = false;  // an LF next is the rest of this line end
    bool ended_ = false;
};

std::vector<std::string> splitTextLines(std::string_view text);
std::string joinTextLines(const std::vector<std::string>& lines);

struct StringListRead {
    std::vector<std::string> kept;  // in file order
    std::size_t lines = 0;          // lines read, kept or not
};

// Reads the file line by line and keeps the lines that keep accepts, so that memory goes only to
// those. Raises EFOpenError "Cannot open file %s" when the file cannot be opened (missing, not a
// regular file, not readable), EReadError when reading fails, EOutOfMemory when the file is
// beyond kStringListLimits.
StringListRead loadStringListFile(const std::string& path,
                                  const std::function<bool(const std::string&)>& keep);

// Replaces the file safely (see replaceFileContents): EFCreateError, EWriteError.
void saveStringListFile(const std::string& path, const std::vector<std::string>& lines);
