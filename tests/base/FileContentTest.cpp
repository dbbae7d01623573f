// Reading a file whole: what it holds when the read ends, whether it grew or shrank after it was
// opened, small or large enough to be mapped on its own, and refused past the limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/ByteBuffer.h"
#include "base/Exceptions.h"
#include "base/FileContent.h"
#include "base/InputFile.h"
#include "tests/support/FileFixtures.h"

namespace {
std::string text(const FileContent& content) { return std::string(content.begin(), content.end()); }

// Makes each stretch of the file recognisable. i * 7 alone would repeat every 256 bytes; i / 4099
// shifts the sequence by one more every 4099 bytes. Byte 3 is 21, while byte 4099 is 21 + 1 = 22,
// so data read from the wrong offset shows up.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 4099);
    return bytes;
}
}  // namespace

TEST(FileContent, HoldsWhatTheFileHoldsWhenTheReadEnds) {
    // Just past the size from which a buffer is mapped on its own, so the cases fall on both sides
    // of that threshold.
    const std::size_t large = kLargeBufferBytes + 12345;
    struct Case {
        const char* name;
        std::size_t opened;  // the size when opened
        std::size_t read;    // the size when read
    };
    const Case cases[] = {
        {"empty", 0, 0},          {"unchanged", 5000, 5000},
        {"grown", 5000, 70000},   {"grown into a mapped buffer", 1000, large},
        {"mapped", large, large}, {"shrunk", large, 100},
        {"emptied", 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder / "file";
        const std::string whole = pattern(std::max(c.opened, c.read));
        writeFile(path, whole.substr(0, c.opened));
        const InputFile file(path);
        ASSERT_TRUE(file.isOpen());
        // Rewritten while the file is already open, so the size seen at opening is out of date:
        // "grown" opens at 5000 bytes and has to deliver 70000.
        writeFile(path, whole.substr(0, c.read));
        // The limit is twice the largest case, so it plays no part here.
        const FileContent content = FileContent::readWhole(file, std::int64_t(large) * 2);
        EXPECT_EQ(content.size(), c.read);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on a mismatch.
        EXPECT_TRUE(text(content) == whole.substr(0, c.read));
    }
}

// The limit itself is still allowed: 100 bytes pass at 100 and fail at 99. The second half opens
// the file at 10 bytes and lets it grow to 101, so checking only the size at opening would miss
// it.
TEST(FileContent, AFileOverTheLimitIsRefusedWhetherOpenedSoOrGrownSo) {
    TemporaryFolder folder;
    const std::string path = folder / "file";
    writeFile(path, pattern(100));
    EXPECT_EQ(FileContent::readWhole(InputFile(path), 100).size(), 100u);
    EXPECT_THROW(FileContent::readWhole(InputFile(path), 99), EOutOfMemory);

    writeFile(path, pattern(10));
    const InputFile grown(path);
    writeFile(path, pattern(101));
    EXPECT_THROW(FileContent::readWhole(grown, 100), EOutOfMemory);
}

TEST(FileContent, ACopyOfBytesInMemoryIsItsOwn) {
    std::string bytes = pattern(300);
    const FileContent copy(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const std::string before = bytes;
    // Overwrites the source at the same length; a content that merely pointed at these bytes would
    // now read as all 'x'.
    bytes.assign(bytes.size(), 'x');
    EXPECT_TRUE(text(copy) == before);
    EXPECT_TRUE(FileContent().span().empty());
}
