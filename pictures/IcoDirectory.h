#pragma once
// The directory of an icon file (after its 6-byte header: reserved, type, count) and the choice
// of the one image to draw.

#include <QSize>
#include <cstdint>
#include <vector>

#include "pictures/DibReader.h"

struct IcoEntry {
    int width = 0;     // 0 in the file means 256
    int height = 0;    // likewise
    int bitCount = 0;  // from the image itself where it can be read, else from the directory
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
};

class IcoDirectory {
public:
    static constexpr std::uint64_t kHeaderSize = 6;
    static constexpr std::uint64_t kEntrySize = 16;

    // The entries that the file holds in full (a directory cut short keeps the complete ones).
    static std::vector<IcoEntry> read(ByteSpan file);

    // Index of the entry closest to wanted (sum of the width and height differences), the one
    // with the most colours among equally close ones, the first among equals; -1 when empty.
    static int choose(const std::vector<IcoEntry>& entries, QSize wanted);

    // Whether an image's bytes start with the PNG signature.
    static bool isPng(ByteSpan image);
};
