// The header's size tells its version, and each version gives the fields it holds: an info header
// cut short reads the fields it leaves out, or cuts through, as zero; the colour masks come from
// inside the header only from 52 bytes on (the alpha mask from 56), else from after it.

#include <gtest/gtest.h>

#include <array>

#include "pictures/DibHeader.h"
#include "tests/pictures/BmpFixtures.h"

using namespace fixtures;

TEST(DibHeaderVersions, EachSizeGivesTheFieldsItHolds) {
    using Masks = std::array<std::uint32_t, 4>;
    const Masks inside = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    const Masks after = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    const Masks rgbDefault = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    struct Case {
        std::uint32_t size;
        std::uint32_t compression;  // what the header holds at its place
        std::uint32_t compressionRead;
        Masks masks;
        std::uint32_t colorsUsed;
    };
    const Case cases[] = {
        {16, 3, 0, rgbDefault, 0},  // width, height, planes and depth only
        {18, 3, 0, rgbDefault, 0},  // cuts through the compression
        {20, 3, 3, {after[0], after[1], after[2], 0}, 0},
        {36, 6, 6, after, 7},
        {40, 6, 6, after, 7},
        {44, 6, 6, after, 7},  // a mask's room inside, but not all three
        {52, 6, 6, {inside[0], inside[1], inside[2], 0}, 7},
        {54, 6, 6, {inside[0], inside[1], inside[2], 0}, 7},  // cuts through the alpha mask
        {56, 6, 6, inside, 7},
        {108, 6, 6, inside, 7},
        {124, 6, 6, inside, 7},
    };
    for (const Case& c : cases) {
        // A 56-byte header with its masks, cut to the size; the other masks and a table of seven
        // entries after it.
        Bytes dib = infoHeader({.bitCount = 32, .compression = c.compression, .colorsUsed = 7});
        for (std::uint32_t mask : inside) put32(dib, mask);
        dib.resize(c.size);
        for (int byte = 0; byte < 4; ++byte) dib[byte] = std::uint8_t(c.size >> (8 * byte));
        for (std::uint32_t mask : after) put32(dib, mask);
        append(dib, Bytes(7 * 4, 0));
        const DibParse parse = dibParseHeader(dib, kNoTableLimit, false);
        ASSERT_EQ(parse.failure, DecodeKind::None) << c.size << ": " << parse.failure.reason;
        EXPECT_EQ(parse.header.headerSize, c.size);
        EXPECT_EQ(parse.header.compression, c.compressionRead) << c.size;
        EXPECT_EQ(parse.header.colorsUsed, c.size >= 36 ? c.colorsUsed : 0u) << c.size;
        const Masks read = {parse.header.masks[0], parse.header.masks[1], parse.header.masks[2],
                            parse.header.masks[3]};
        EXPECT_EQ(read, c.masks) << c.size;
    }
}

TEST(DibHeaderVersions, TheCoreHeaderReadsSixteenBitSizesAndThreeByteEntries) {
    const Bytes dib = concat({coreHeader(2, 3, 1), palette({0xFFFF0000, 0xFF0000FF}, 3)});
    const DibParse parse = dibParseHeader(dib, kNoTableLimit, false);
    ASSERT_EQ(parse.failure, DecodeKind::None) << parse.failure.reason;
    EXPECT_EQ(parse.header.width, 2);
    EXPECT_EQ(parse.header.height, 3);
    EXPECT_EQ(parse.header.colorEntrySize, 3);
    EXPECT_EQ(parse.palette, (QList<QRgb>{0xFFFF0000, 0xFF0000FF}));
}
