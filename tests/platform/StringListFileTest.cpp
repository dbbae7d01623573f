// The list file form: how text is cut into lines and how lines are written.

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/StringListFile.h"
#include "tests/platform/FileFixtures.h"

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
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.name;
    }
}

TEST(StringListFile, WritesCrLfAfterEveryLine) {
    EXPECT_EQ(JoinTextLines({}), "");
    EXPECT_EQ(JoinTextLines({""}), "\r\n");
    EXPECT_EQ(JoinTextLines({"/a//b.jpg", " c "}), "/a//b.jpg\r\n c \r\n");
}

TEST(StringListFile, SavedFileLoadsBackByteForByte) {
    TemporaryFolder folder;
    const Lines lines{"//root.jpg", "/x/y.jpg", "/x/y.jpg", " blank ", "", "/\xc3\xa9t\xe9.bmp"};
    SaveStringListFile(folder / "list.txt", lines);
    EXPECT_EQ(ReadFile(folder / "list.txt"),
              "//root.jpg\r\n/x/y.jpg\r\n/x/y.jpg\r\n blank \r\n\r\n/\xc3\xa9t\xe9.bmp\r\n");
    EXPECT_EQ(LoadStringListFile(folder / "list.txt"), lines);
}

TEST(StringListFile, LoadingWhatCannotBeOpenedRaisesFOpenError) {
    TemporaryFolder folder;
    for (const std::string& path : {folder / "missing.txt", folder.path()}) {
        try {
            LoadStringListFile(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + path);
        }
    }
}
}  // namespace
