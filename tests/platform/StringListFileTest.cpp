// The list file form: how text is cut into lines and how lines are written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Exceptions.h"
#include "platform/StringListFile.h"
#include "tests/support/FileFixtures.h"

namespace {
using Lines = std::vector<std::string>;
using namespace std::string_literals;

struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

TEST(StringListFile, SplitsOnEveryLineEndAndStopsAtNul) {
    const SplitCase cases[] = {
        {"empty", "", {}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf only", "a\nb\n", {"a", "b"}},
        {"cr only", "a\rb\r", {"a", "b"}},
        {"mixed", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"lf cr ends two lines", "a\n\rb", {"a", "", "b"}},
        {"cr cr lf ends two lines", "a\r\r\nb", {"a", "", "b"}},
        {"only line ends", "\r\n\n\r", {"", "", ""}},
        {"blanks kept", " a \r\n\t\r\n  ", {" a ", "\t", "  "}},
        {"nul in the middle", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
        {"nul first", "\0a\r\n"s, {}},
        {"8-bit bytes", "/p\xe9t\xff/x.jpg\r\n", {"/p\xe9t\xff/x.jpg"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(splitTextLines(c.text), c.lines) << c.name;
    }
}

TEST(StringListFile, WritesCrLfAfterEveryLine) {
    EXPECT_EQ(joinTextLines({}), "");
    EXPECT_EQ(joinTextLines({""}), "\r\n");
    EXPECT_EQ(joinTextLines({"/a//b.jpg", " c "}), "/a//b.jpg\r\n c \r\n");
}

TEST(StringListFile, TextInPiecesGivesTheSameLinesAsWhole) {
    const std::string texts[] = {"a\r\nb\r\n"s, "a\n\rb\r\r\nc"s, "\r\n\n\r"s,
                                 "ab\0cd\r\n"s, "a\r\0b"s,        " x \r"s};
    for (const std::string& text : texts) {
        // Every way of cutting it in two, and one piece per byte.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            Lines lines;
            const TextLineSplitter::Sink add = [&](std::string&& line) { lines.push_back(line); };
            TextLineSplitter splitter;
            splitter.feed(std::string_view(text).substr(0, cut), add);
            splitter.feed(std::string_view(text).substr(cut), add);
            splitter.finish(add);
            EXPECT_EQ(lines, splitTextLines(text))
                << testing::PrintToString(text) << " cut at " << cut;
        }
        Lines lines;
        const TextLineSplitter::Sink add = [&](std::string&& line) { lines.push_back(line); };
        TextLineSplitter splitter;
        for (char c : text) splitter.feed(std::string_view(&c, 1), add);
        splitter.finish(add);
        EXPECT_EQ(lines, splitTextLines(text)) << testing::PrintToString(text) << " byte by byte";
    }
}

const auto keepAll = [](const std::string&) { return true; };

TEST(StringListFile, SavedFileLoadsBackByteForByte) {
    TemporaryFolder folder;
    const Lines lines{"//root.jpg", "/x/y.jpg", "/x/y.jpg", " blank ", "", "/\xc3\xa9t\xe9.bmp"};
    saveStringListFile(folder / "list.txt", lines);
    EXPECT_EQ(readFile(folder / "list.txt"),
              "//root.jpg\r\n/x/y.jpg\r\n/x/y.jpg\r\n blank \r\n\r\n/\xc3\xa9t\xe9.bmp\r\n");
    const StringListRead read = loadStringListFile(folder / "list.txt", keepAll);
    EXPECT_EQ(read.kept, lines);
    EXPECT_EQ(read.lines, lines.size());
}

TEST(StringListFile, LoadingKeepsOnlyTheAcceptedLinesAndCountsThemAll) {
    TemporaryFolder folder;
    // Longer than one read, so that lines cross the reads' seams.
    Lines written;
    for (int i = 0; i < 20000; ++i) written.push_back(std::to_string(i) + std::string(i % 7, 'x'));
    saveStringListFile(folder / "list.txt", written);
    const StringListRead read = loadStringListFile(
        folder / "list.txt", [](const std::string& line) { return line.ends_with("xxxxxx"); });
    Lines expected;
    for (const std::string& line : written)
        if (line.ends_with("xxxxxx")) expected.push_back(line);
    EXPECT_EQ(read.kept, expected);
    EXPECT_EQ(read.lines, written.size());
}

TEST(StringListFile, LoadingWhatCannotBeOpenedRaisesFOpenError) {
    TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    for (const std::string& path :
         {folder / "missing.txt", folder.path(), folder / "pipe.txt", std::string("/dev/null")}) {
        try {
            loadStringListFile(path, keepAll);
            ADD_FAILURE() << path << " loaded";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + path);
        }
    }
}

TEST(StringListFile, AFileBeyondTheLimitsIsRefusedWithoutBeingHeld) {
    TemporaryFolder folder;
    const std::size_t most = kStringListLimits.maxLines;
    writeFile(folder / "most.txt", std::string(most, '\n'));
    EXPECT_EQ(loadStringListFile(folder / "most.txt", keepAll).lines, most);

    writeFile(folder / "lines.txt", std::string(most + 1, '\n'));
    // Sparse: its size costs no disk.
    writeFile(folder / "bytes.txt", "");
    ASSERT_EQ(::truncate((folder / "bytes.txt").c_str(), kStringListLimits.maxBytes + 1), 0);
    for (const char* name : {"lines.txt", "bytes.txt"}) {
        EXPECT_THROW(loadStringListFile(folder / name, keepAll), EOutOfMemory) << name;
    }
}
}  // namespace
