// The bitmap decoder on bitmaps built byte by byte: header errors, every depth, row padding and
// order, cut-off data, run-length decoding, the three ways of locating the pixels, icon masks.

#include <gtest/gtest.h>

#include <cstring>

#include "base/Exceptions.h"
#include "pictures/DibPixels.h"
#include "pictures/DibReader.h"
#include "tests/pictures/BmpFixtures.h"

using namespace fixtures;
using Failure = DecodeKind;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
               kBlack = 0xFF000000;

// Pixels as rows of colours, top row first.
std::vector<std::vector<QRgb>> pixels(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::vector<QRgb>> rows;
    for (int y = 0; y < rgb.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < rgb.width(); ++x) rows.back().push_back(rgb.pixel(x, y));
    }
    return rows;
}

using Rows = std::vector<std::vector<QRgb>>;

DibReader::Result decode(const Bytes& dib) { return DibReader::decodePacked(dib, kImageLimits); }

}  // namespace

struct FailureCase {
    const char* name;
    Bytes dib;
    Failure expected;
};

TEST(DibReader, RejectsBadHeadersWithTheRightFailure) {
    const Bytes two = palette({kBlack, kWhite});
    const std::vector<FailureCase> cases = {
        {"size field cut", {40, 0}, Failure::StreamRead},
        {"information header cut", prefix(infoHeader({}), 30), Failure::StreamRead},
        {"header smaller than its fields", concat({{8, 0, 0, 0}, Bytes(20, 0)}), Failure::Invalid},
        {"planes 0", infoHeader({.planes = 0}), Failure::Invalid},
        {"planes 2", infoHeader({.planes = 2}), Failure::Invalid},
        {"3 bits per pixel", concat({infoHeader({.bitCount = 3}), Bytes(64, 0)}), Failure::Invalid},
        {"64 bits per pixel", infoHeader({.bitCount = 64}), Failure::Invalid},
        {"JPEG compression", infoHeader({.bitCount = 24, .compression = 4}), Failure::Invalid},
        {"RLE8 at 4 bits", concat({infoHeader({.bitCount = 4, .compression = 1}), Bytes(64, 0)}),
         Failure::Invalid},
        {"RLE top-down",
         concat({infoHeader({.height = -1, .bitCount = 8, .compression = 1}), Bytes(1024, 0)}),
         Failure::Invalid},
        {"bit fields at 24 bits", infoHeader({.bitCount = 24, .compression = 3}), Failure::Invalid},
        {"width 0", infoHeader({.width = 0}), Failure::Invalid},
        {"negative width", infoHeader({.width = -5}), Failure::Invalid},
        {"height 0", infoHeader({.height = 0}), Failure::Invalid},
        {"masks cut", concat({infoHeader({.bitCount = 16, .compression = 3}), Bytes(8, 0)}),
         Failure::StreamRead},
        {"colour table cut", concat({infoHeader({.bitCount = 1}), Bytes(7, 0)}),
         Failure::StreamRead},
        {"colours used cut", concat({infoHeader({.bitCount = 8, .colorsUsed = 3}), two}),
         Failure::StreamRead},
        {"wider than the limits", infoHeader({.width = 70000}), Failure::OutOfMemory},
        {"more pixels than the limits", infoHeader({.width = 60000, .height = -60000}),
         Failure::OutOfMemory},
    };
    for (const FailureCase& c : cases) {
        const DibReader::Result result = decode(c.dib);
        EXPECT_EQ(result.failure, c.expected) << c.name << ": " << result.failure.reason;
        EXPECT_TRUE(result.image.isNull()) << c.name;
    }
}

TEST(DibReader, RaisesOurErrorClassesWithTheExactTexts) {
    auto raised = [](const Bytes& dib) -> std::pair<std::string, std::string> {
        try {
            DibReader::raise(decode(dib));
        } catch (const Exception& e) {
            return {e.ClassName(), e.Message()};
        }
        return {"none", ""};
    };
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(raised({1}), P("EReadError", "Stream read error"));
    EXPECT_EQ(raised(infoHeader({.planes = 3})), P("EInvalidGraphic", "Bitmap image is not valid"));
    EXPECT_EQ(raised(infoHeader({.width = 1 << 20})), P("EOutOfMemory", "Out of memory"));
    EXPECT_EQ(raised(infoHeader({})), P("none", ""));
}

struct PixelCase {
    const char* name;
    Bytes dib;
    Rows expected;
};

TEST(DibReader, DecodesEveryDepthWithRowPaddingAndOrder) {
    const Bytes bw = palette({kBlack, kWhite});
    const std::vector<PixelCase> cases = {
        // 1 bit, 3 x 2, bottom-up: stored rows are the bottom row first, padded to 4 bytes.
        {"1 bit",
         concat({infoHeader({.width = 3, .height = 2, .bitCount = 1}),
                 bw,
                 {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}}),
         {{kBlack, kWhite, kBlack}, {kWhite, kBlack, kWhite}}},
        {"1 bit top-down",
         concat({infoHeader({.width = 3, .height = -2, .bitCount = 1}),
                 bw,
                 {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}}),
         {{kWhite, kBlack, kWhite}, {kBlack, kWhite, kBlack}}},
        {"2 bits",
         concat({infoHeader({.width = 3, .height = 1, .bitCount = 2}),
                 palette({kBlack, kRed, kGreen, kBlue}),
                 {0b11100100, 0, 0, 0}}),
         {{kBlue, kGreen, kRed}}},
        {"4 bits",
         concat({infoHeader({.width = 3, .height = 1, .bitCount = 4, .colorsUsed = 3}),
                 palette({kRed, kGreen, kBlue}),
                 {0x21, 0x00, 0, 0}}),
         {{kBlue, kGreen, kRed}}},
        {"8 bits, index past the table is black",
         concat({infoHeader({.width = 3, .height = 1, .bitCount = 8, .colorsUsed = 2}),
                 palette({kRed, kGreen}),
                 {1, 0, 7, 0}}),
         {{kGreen, kRed, kBlack}}},
        {"16 bits 5-5-5: full channels are 255",
         concat({infoHeader({.width = 2, .height = 1, .bitCount = 16}), {0xFF, 0x7F, 0x1F, 0x00}}),
         {{kWhite, kBlue}}},
        {"16 bits 5-6-5 bit fields",
         concat({infoHeader({.width = 2, .height = 1, .bitCount = 16, .compression = 3}),
                 {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},  // red, green, blue masks
                 {0x00, 0xF8, 0xE0, 0x07}}),
         {{kRed, kGreen}}},
        {"24 bits, 5-byte rows padded to 8",
         concat({infoHeader({.width = 1, .height = 2, .bitCount = 24}),
                 {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}}),
         {{kRed}, {kBlue}}},
        {"24 bits, 7 pixels: four at a time, then one by one",
         [] {
             Bytes b = infoHeader({.width = 7, .height = 1, .bitCount = 24});
             for (std::uint8_t i = 0; i < 7; ++i)
                 append(b, {i, std::uint8_t(i + 10), std::uint8_t(i + 20)});
             return concat({b, {0, 0, 0}});
         }(),
         {{0xFF140A00, 0xFF150B01, 0xFF160C02, 0xFF170D03, 0xFF180E04, 0xFF190F05, 0xFF1A1006}}},
        {"32 bits default: the top byte is ignored",
         concat({infoHeader({.width = 1, .height = 1, .bitCount = 32}), {0, 0xFF, 0, 0x12}}),
         {{kGreen}}},
        {"32 bits with reordered bit fields",
         concat({infoHeader({.width = 1, .height = 1, .bitCount = 32, .compression = 3}),
                 {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0},  // red low, blue high
                 {0xFF, 0x80, 0x00, 0}}),
         {{kRed | 0x8000}}},
        {"core header with 3-byte entries",
         concat({coreHeader(2, 1, 1), palette({kRed, kBlue}, 3), {0b01000000, 0, 0, 0}}),
         {{kRed, kBlue}}},
        {"108-byte header takes its masks from the header itself",
         [] {
             Bytes h = infoHeader(
                 {.width = 1, .height = 1, .bitCount = 16, .compression = 3, .headerSize = 108});
             const std::uint8_t masks[] = {0x0F, 0, 0, 0, 0xF0, 0, 0, 0, 0, 0x0F, 0, 0};
             std::copy(std::begin(masks), std::end(masks), h.begin() + 40);
             return concat({h, {0x0F, 0x0F, 0, 0}});  // red and blue full, green empty
         }(),
         {{0xFFFF00FF}}},
        {"more than 256 colours: the first 256 are used, the pixels follow all of them",
         [] {
             Bytes table(300 * 4, 0);
             table[255 * 4 + 2] = 0xFF;  // entry 255 red
             return concat({infoHeader({.width = 1, .height = 1, .bitCount = 8, .colorsUsed = 300}),
                            table,
                            {255, 0, 0, 0}});
         }(),
         {{kRed}}},
    };
    for (const PixelCase& c : cases) {
        const DibReader::Result result = decode(c.dib);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.failure.reason;
        EXPECT_EQ(pixels(result.image), c.expected) << c.name;
    }
}

TEST(DibReader, PixelBytesCutShortOrLimitedByTheImageSizeAreZero) {
    const Bytes table = palette({kBlue, kWhite});
    // 1 x 3, 8 bits: three stored rows of 4 bytes; only the bottom row and one byte are present.
    const Bytes cut = concat({infoHeader({.width = 1, .height = 3, .bitCount = 8, .colorsUsed = 2}),
                              table,
                              {1, 0, 0, 0, 1}});
    EXPECT_EQ(pixels(decode(cut).image), (Rows{{kBlue}, {kWhite}, {kWhite}}));

    // An image size of one row reads one row, although the file holds three.
    const Bytes limited = concat(
        {infoHeader({.width = 1, .height = 3, .bitCount = 8, .imageSize = 4, .colorsUsed = 2}),
         table,
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}});
    EXPECT_EQ(pixels(decode(limited).image), (Rows{{kBlue}, {kBlue}, {kWhite}}));

    // No pixel byte at all: a 24-bit picture is black.
    EXPECT_EQ(pixels(decode(infoHeader({.width = 2, .height = 1})).image),
              (Rows{{kBlack, kBlack}}));
}

struct RleCase {
    const char* name;
    int bitCount;
    Bytes data;
    std::vector<std::vector<int>> expected;  // palette indices, top row first
};

TEST(DibReader, RunLengthStateMachine) {
    // 4 x 3 pictures; index 0 is where the data sets nothing.
    const std::vector<RleCase> cases = {
        {"runs and end of line",
         8,
         {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 4, 0, 1},
         {{4, 4, 4, 4}, {2, 2, 3, 3}, {1, 1, 1, 1}}},
        {"literal padded to a word",
         8,
         {0, 3, 5, 6, 7, 0, 1, 8, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {5, 6, 7, 8}}},
        {"delta skips pixels and rows",
         8,
         {1, 9, 0, 2, 2, 1, 1, 9, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 9}, {9, 0, 0, 0}}},
        {"early end of bitmap", 8, {2, 7, 0, 1, 4, 4}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {7, 7, 0, 0}}},
        {"run past the row end is cut, no wrap",
         8,
         {9, 5, 2, 6, 0, 0, 1, 3},
         {{0, 0, 0, 0}, {3, 0, 0, 0}, {5, 5, 5, 5}}},
        {"delta out of the picture stops",
         8,
         {1, 1, 0, 2, 0, 9, 1, 2},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}},
        {"data ending inside a literal",
         8,
         {0, 4, 3, 3},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {3, 3, 0, 0}}},
        {"truncated command", 8, {3}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"4-bit runs alternate nibbles",
         4,
         {4, 0x12, 0, 0, 3, 0x30, 0, 1},
         {{0, 0, 0, 0}, {3, 0, 3, 0}, {1, 2, 1, 2}}},
        {"4-bit odd literal",
         4,
         {0, 3, 0x45, 0x60, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {4, 5, 6, 0}}},
    };
    for (const RleCase& c : cases) {
        Bytes table;
        for (int i = 0; i < (1 << c.bitCount); ++i) put32(table, static_cast<std::uint32_t>(i));
        const Bytes dib = concat({infoHeader({.width = 4,
                                              .height = 3,
                                              .bitCount = static_cast<std::uint16_t>(c.bitCount),
                                              .compression = c.bitCount == 8 ? 1u : 2u}),
                                  table, c.data});
        const DibReader::Result result = decode(dib);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.failure.reason;
        ASSERT_EQ(result.image.format(), QImage::Format_Indexed8);
        std::vector<std::vector<int>> indices;
        for (int y = 0; y < 3; ++y) {
            indices.emplace_back();
            for (int x = 0; x < 4; ++x) indices.back().push_back(result.image.pixelIndex(x, y));
        }
        EXPECT_EQ(indices, c.expected) << c.name;
    }
}

TEST(DibReader, PixelsAtAnOffsetOrInASeparateSpan) {
    const Bytes header = infoHeader({.width = 2, .height = 1, .bitCount = 8, .colorsUsed = 2});
    const Bytes table = palette({kRed, kBlue});
    const Bytes bits = {1, 0, 0, 0};
    const Rows expected = {{kBlue, kRed}};

    EXPECT_EQ(pixels(DibReader::decodeSplit(concat({header, table}), bits, kImageLimits).image),
              expected);

    // Two unused bytes between table and pixels, skipped by the offset.
    const Bytes gap = concat({header, table, {9, 9}, bits});
    EXPECT_EQ(pixels(DibReader::decodeAt(gap, 40 + 8 + 2, kImageLimits).image), expected);
    // An offset inside the header cannot be right: the pixels follow the table.
    const Bytes packed = concat({header, table, bits});
    EXPECT_EQ(pixels(DibReader::decodeAt(packed, 6, kImageLimits).image), expected);
    // An offset inside the colour table cuts the table short instead of failing.
    const Bytes shortTable = concat(
        {infoHeader({.width = 2, .height = 1, .bitCount = 8}), palette({kRed, kBlue}), bits});
    EXPECT_EQ(pixels(DibReader::decodeAt(shortTable, 48, kImageLimits).image), expected);
    // Inside a table whose size the header states and the file holds, the offset is wrong.
    EXPECT_EQ(pixels(DibReader::decodeAt(packed, 40, kImageLimits).image), expected);
    // A stated table that the file cannot hold is cut at the offset instead.
    const Bytes hugeTable = concat(
        {infoHeader({.width = 2, .height = 1, .bitCount = 8, .colorsUsed = 100000}), table, bits});
    EXPECT_EQ(pixels(DibReader::decodeAt(hugeTable, 48, kImageLimits).image), expected);
    // A 24-bit picture needs no table: the offset is believed.
    const Bytes rgb = concat({infoHeader({.width = 1, .height = 1, .colorsUsed = 2}),
                              {0, 0, 0xFF, 0},
                              palette({kRed, kBlue})});
    EXPECT_EQ(pixels(DibReader::decodeAt(rgb, 40, kImageLimits).image), (Rows{{kRed}}));
}

TEST(DibReader, IconImagesAreTransparentWhereTheMaskSays) {
    DibReader::Options icon;
    icon.iconImage = true;
    // 2 x 2, 24 bits, mask: bottom row left pixel and top row right pixel transparent.
    const Bytes image = solidIconImage(2, kRed, {0x80000000u, 0x40000000u});
    const DibReader::Result result = DibReader::decodePacked(image, kImageLimits, icon);
    ASSERT_TRUE(result.ok()) << result.failure.reason;
    EXPECT_EQ(result.image.size(), QSize(2, 2));
    EXPECT_EQ(pixels(result.image), (Rows{{kRed, 0}, {0, kRed}}));

    // 32 bits with an alpha channel: the alpha counts, the mask does not.
    Bytes withAlpha = concat({infoHeader({.width = 1, .height = 2, .bitCount = 32}),
                              {0, 0, 0xFF, 0x80},
                              {0x80, 0, 0, 0}});
    EXPECT_EQ(pixels(DibReader::decodePacked(withAlpha, kImageLimits, icon).image),
              (Rows{{0x80FF0000}}));
    // 32 bits whose alpha is all zero: the mask decides.
    Bytes noAlpha = concat(
        {infoHeader({.width = 1, .height = 2, .bitCount = 32}), {0, 0, 0xFF, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(pixels(DibReader::decodePacked(noAlpha, kImageLimits, icon).image), (Rows{{kRed}}));
}

TEST(DibReader, LargePalettePicturesKeepEveryRowByte) {
    // Past 8 MiB the rows are written another way; an odd width puts them at every alignment.
    const int width = 4099, height = 2100;
    const auto rowBytes = static_cast<std::size_t>(dibRowBytes(width, 8));
    Bytes file = infoHeader({.width = width, .height = height, .bitCount = 8});
    for (int i = 0; i < 256; ++i) put32(file, static_cast<std::uint32_t>(i));
    const std::size_t start = file.size();
    file.resize(start + rowBytes * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            file[start + y * rowBytes + x] = static_cast<std::uint8_t>(x * 7 + y);
    const DibReader::Result result = decode(file);
    ASSERT_TRUE(result.ok()) << result.failure.reason;
    for (int y = 0; y < height; ++y) {
        const uchar* line = result.image.constScanLine(height - 1 - y);
        ASSERT_EQ(std::memcmp(line, &file[start + y * rowBytes], width), 0) << "stored row " << y;
    }
}

// A decode let go of stops within a few megabytes of rows, clearing and run-length commands
// included, and hands back nothing to show; the last question of a whole decode ends it too.
TEST(DibReader, ADecodeAskedToStopEndsPartWayWithoutAPicture) {
    Bytes runs;  // 4096 rows of 32 runs of 128 pixels each, then the end of the bitmap
    for (int y = 0; y < 4096; ++y) {
        for (int i = 0; i < 32; ++i) append(runs, {128, std::uint8_t(i)});
        append(runs, {0, 0});
    }
    append(runs, {0, 1});
    struct Case {
        const char* name;
        Bytes dib;
    };
    const Case cases[] = {
        {"32-bit 2048 x 2048",
         concat({infoHeader({.width = 2048, .height = 2048, .bitCount = 32}),
                 Bytes(std::size_t(2048) * 2048 * 4, 7)})},
        {"RLE8 4096 x 4096",
         concat({infoHeader({.width = 4096, .height = 4096, .bitCount = 8, .compression = 1}),
                 palette({kRed}), runs})},
    };
    for (const Case& c : cases) {
        int asked = 0;
        DibReader::Options options;
        options.stop = [&asked] { return ++asked < 0; };
        const DibReader::Result whole = DibReader::decodePacked(c.dib, kImageLimits, options);
        ASSERT_TRUE(whole.ok()) << c.name;
        ASSERT_GE(asked, 2) << c.name;
        for (const int stopAt : {1, asked}) {
            int again = 0;
            options.stop = [&again, stopAt] { return ++again == stopAt; };
            const DibReader::Result stopped = DibReader::decodePacked(c.dib, kImageLimits, options);
            EXPECT_EQ(stopped.failure, Failure::Stopped) << c.name << " at " << stopAt;
            EXPECT_NO_THROW(DibReader::raise(stopped)) << c.name;
        }
    }
}
