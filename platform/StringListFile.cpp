/*
 * Reads and writes lists of strings as text, one string a line. Loading pulls the file through a
 * fixed buffer into a TextLineSplitter, which carries an unfinished line and a pending CR from one
 * piece to the next and hands completed lines to a sink that counts and filters them. finish must
 * follow the last feed, or a last line without a line end is lost. Saving joins the lines in
 * memory and leaves the replacing to replaceFileContents.
 */
#include "platform/StringListFile.h"

#include <unistd.h>

#include <cerrno>

#include "base/Exceptions.h"
#include "base/InputFile.h"
#include "base/Messages.h"
#include "platform/ReplaceFile.h"

// A line end may be cut by a piece: "a\r" hands over "a" and sets afterCr_, then "\nb" drops the
// LF and leaves "b" in line_.
void TextLineSplitter::feed(std::string_view text, const Sink& sink) {
    // The length is given because the array would otherwise be read only up to its NUL.
    constexpr std::string_view stops("\r\n\0", 3);
    while (!ended_ && !text.empty()) {
        if (afterCr_) {
            afterCr_ = false;
            if (text.front() == '\n') {
                text.remove_prefix(1);
                continue;
            }
        }
        // No stop found gives npos, which min turns into the whole rest; it waits in line_ for
        // more text.
        const std::size_t stop = std::min(text.find_first_of(stops), text.size());
        line_.append(text.substr(0, stop));
        if (stop == text.size()) return;
        const char end = text[stop];
        text.remove_prefix(stop + 1);
        if (end == '\0') {
            ended_ = true;
            finish(sink);
            return;
        }
        sink(std::move(line_));
        line_.clear();
        afterCr_ = end == '\r';
    }
}

void TextLineSplitter::finish(const Sink& sink) {
    // An empty rest is no line: "a\r\n" gives one line, not two.
    if (line_.empty()) return;
    sink(std::move(line_));
    line_.clear();
}

std::vector<std::string> splitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    const TextLineSplitter::Sink add = [&](std::string&& line) {
        lines.push_back(std::move(line));
    };
    TextLineSplitter splitter;
    splitter.feed(text, add);
    splitter.finish(add);
    return lines;
}

std::string joinTextLines(const std::vector<std::string>& lines) {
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

StringListRead loadStringListFile(const std::string& path,
                                  const std::function<bool(const std::string&)>& keep) {
    const InputFile file(path);
    if (!file.isOpen()) raiseFOpen(path);
    if (file.size() > kStringListLimits.maxBytes) throw EOutOfMemory(msg::kOutOfMemory);

    StringListRead read;
    const TextLineSplitter::Sink take = [&](std::string&& line) {
        // Counted before keep is asked, so rejected lines use up the limit too.
        if (++read.lines > kStringListLimits.maxLines) throw EOutOfMemory(msg::kOutOfMemory);
        if (keep(line)) read.kept.push_back(std::move(line));
    };
    TextLineSplitter splitter;
    std::int64_t total = 0;
    char buffer[65536];
    while (!splitter.ended()) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            raiseReadError();
        }
        if (got == 0) break;
        // The file may have grown since it was opened.
        total += got;
        if (total > kStringListLimits.maxBytes) throw EOutOfMemory(msg::kOutOfMemory);
        splitter.feed(std::string_view(buffer, std::size_t(got)), take);
    }
    splitter.finish(take);
    return read;
}

void saveStringListFile(const std::string& path, const std::vector<std::string>& lines) {
    replaceFileContents(path, joinTextLines(lines));
}
