// The image data of a PNG ends with its rows: compressed data after them is never inflated,
// whatever the layout of the rows, and inflation stops when asked to.

#include <gtest/gtest.h>

#include "pictures/IcoImage.h"
#include "pictures/PngImage.h"
#include "pictures/PngImageData.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/pictures/PngFixtures.h"

using namespace fixtures;

namespace {
QByteArray asArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}
}  // namespace

TEST(PngImageData, DataAfterTheRowsIsLeftOutAndThePixelsStay) {
    const struct {
        const char* name;
        PngLayout layout;
    } cases[] = {
        {"RGBA", {20, 9}},
        {"RGBA, interlaced", {20, 9, 8, 6, 1}},
        {"grey of 1 bit, rows of odd length, interlaced", {13, 11, 1, 0, 1}},
        {"palette of 4 bits", {7, 5, 4, 3}},
        {"RGB of 16 bits", {5, 3, 16, 2}},
        {"grey and alpha, one pixel, interlaced (six empty passes)", {1, 1, 8, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes honest = pngStream(c.layout);
        QByteArray kept = asArray(honest);
        EXPECT_EQ(PngImageData::endAtLastRow(kept, kImageLimits), PngImageData::Outcome::Kept);
        EXPECT_EQ(kept, asArray(honest));

        const Bytes hostile = pngStream(c.layout, 8 << 20);
        QByteArray cut = asArray(hostile);
        EXPECT_EQ(PngImageData::endAtLastRow(cut, kImageLimits), PngImageData::Outcome::Cut);
        EXPECT_LT(cut.size(), qsizetype(hostile.size()));
        const PngImage reference = ReadPng(honest, kImageLimits);
        const PngImage read = ReadPng(hostile, kImageLimits);
        ASSERT_EQ(reference.failure, DecodeKind::None);
        EXPECT_EQ(read.failure, DecodeKind::None);
        EXPECT_EQ(read.image, reference.image);
    }
}

TEST(PngImageData, StreamsItDoesNotUnderstandAreLeftToTheReader) {
    const Bytes png = pngStream({8, 8}, 1 << 20);
    Bytes noImageData(png.begin(), png.begin() + 33);  // signature and header chunk only
    Bytes badHeader = png;
    badHeader[8 + 8 + 9] = 5;  // colour type 5 does not exist
    Bytes damaged = png;
    damaged[33 + 8 + 2] ^= 0xff;  // the first block of the compressed data
    const ImageLimits tiny{1 << 20, 4, 16, 1 << 20};
    const struct {
        const char* name;
        Bytes png;
        ImageLimits limits;
    } cases[] = {
        {"no image data", noImageData, kImageLimits},
        {"an unknown colour type", badHeader, kImageLimits},
        {"damaged compressed data", damaged, kImageLimits},
        {"a picture beyond the limits", png, tiny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = asArray(c.png);
        EXPECT_EQ(PngImageData::endAtLastRow(data, c.limits), PngImageData::Outcome::Kept);
        EXPECT_EQ(data, asArray(c.png));
    }
}

TEST(PngImageData, InflationStopsWhenAsked) {
    // Asked every few megabytes of inflation.
    const Bytes png = pngStream({2048, 2048}, 64 << 20);
    int asked = 0;
    QByteArray data = asArray(png);
    EXPECT_EQ(PngImageData::endAtLastRow(data, kImageLimits, [&] { return ++asked == 2; }),
              PngImageData::Outcome::Stopped);
    EXPECT_EQ(asked, 2);

    // Through the reader and an icon's build alike; a stop that never answers changes nothing.
    EXPECT_EQ(ReadPng(png, kImageLimits, QSize(), [] { return true; }).failure,
              DecodeKind::Stopped);
    const Bytes icon = iconFile({{64, 64, 32, png}});
    EXPECT_FALSE(IcoImage::build(icon, QSize(32, 32), kImageLimits, [] { return true; }).ok());
    EXPECT_TRUE(IcoImage::build(icon, QSize(32, 32), kImageLimits, [] { return false; }).ok());
}
