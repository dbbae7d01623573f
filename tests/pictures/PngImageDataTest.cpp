// The image data of a PNG ends with its rows: the reader is handed the rows alone, whatever
// their layout, so that compressed data after them is never inflated; streams that cannot be
// rewritten are handed on as they are, and inflation stops when asked to.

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

// What the reader is handed.
QByteArray handedOn(const Bytes& png, const ImageLimits& limits, bool* rewrites = nullptr) {
    PngImageData::RowsDevice stream(asArray(png), limits);
    if (rewrites) *rewrites = stream.rewrites();
    return stream.readAll();
}
}  // namespace

TEST(PngImageData, TheReaderGetsTheRowsAloneAndThePixelsStay) {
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
        {"RGBA over several stored blocks and image data chunks", {1500, 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes honest = pngStream(c.layout);
        const Bytes hostile = pngStream(c.layout, 8 << 20);
        bool rewrites = false;
        const QByteArray rows = handedOn(honest, kImageLimits, &rewrites);
        EXPECT_TRUE(rewrites);
        // What follows the rows never reaches the reader.
        EXPECT_EQ(handedOn(hostile, kImageLimits), rows);

        const QImage reference = QImage::fromData(asArray(honest), "png");
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(QImage::fromData(rows, "png"), reference);
        for (const Bytes& png : {honest, hostile}) {
            const PngImage read = readPng(png, kImageLimits);
            EXPECT_EQ(read.failure, DecodeKind::None);
            EXPECT_EQ(read.image, reference);
        }
    }
}

TEST(PngImageData, StreamsItCannotRewriteGoToTheReaderAsTheyAre) {
    const Bytes png = pngStream({8, 8}, 1 << 20);
    Bytes noImageData(png.begin(), png.begin() + 33);  // signature and header chunk only
    Bytes badHeader = png;
    badHeader[8 + 8 + 9] = 5;  // colour type 5 does not exist
    const ImageLimits tiny{1 << 20, 4, 16, 1 << 20};
    const struct {
        const char* name;
        Bytes png;
        ImageLimits limits;
    } cases[] = {
        {"no image data", noImageData, kImageLimits},
        {"an unknown colour type", badHeader, kImageLimits},
        {"a picture beyond the limits", png, tiny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool rewrites = true;
        EXPECT_EQ(handedOn(c.png, c.limits, &rewrites), asArray(c.png));
        EXPECT_FALSE(rewrites);
    }
}

TEST(PngImageData, DamagedOrShortImageDataIsUnreadableAsBefore) {
    const Bytes png = pngStream({64, 64});
    Bytes damaged = png;
    damaged[33 + 8 + 2] ^= 0xff;  // the first block of the compressed data
    const Bytes cutShort(png.begin(), png.begin() + 33 + 8 + 20);  // 20 bytes of image data
    for (const Bytes& broken : {damaged, cutShort}) {
        EXPECT_TRUE(QImage::fromData(asArray(broken), "png").isNull());
        EXPECT_EQ(readPng(broken, kImageLimits).failure, DecodeKind::Invalid);
    }
}

TEST(PngImageData, InflationStopsWhenAsked) {
    // Asked every few megabytes of rows: 16 MB of them here.
    const Bytes png = pngStream({2048, 2048}, 64 << 20);
    int asked = 0;
    PngImageData::RowsDevice stream(asArray(png), kImageLimits, [&] { return ++asked == 2; });
    const QByteArray read = stream.readAll();
    EXPECT_TRUE(stream.stopped());
    EXPECT_EQ(asked, 2);
    EXPECT_LT(read.size(), 16 << 20);

    // Through the reader and an icon's build alike; a stop that never answers changes nothing.
    EXPECT_EQ(readPng(png, kImageLimits, QSize(), [] { return true; }).failure,
              DecodeKind::Stopped);
    const Bytes icon = iconFile({{64, 64, 32, png}});
    EXPECT_FALSE(IcoImage::build(icon, QSize(32, 32), kImageLimits, [] { return true; }).ok());
    EXPECT_TRUE(IcoImage::build(icon, QSize(32, 32), kImageLimits, [] { return false; }).ok());
}
