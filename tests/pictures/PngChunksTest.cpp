// PNG images inside icons reach the PNG reader without their text chunks and colour profile, and
// never with a chunk that claims more bytes than the icon holds.

#include <gtest/gtest.h>

#include <QImage>

#include "pictures/IcoImage.h"
#include "pictures/PngChunks.h"
#include "tests/pictures/BmpFixtures.h"

using namespace fixtures;

namespace {

constexpr std::size_t kSignature = 8, kHeaderChunk = 25;  // IHDR: 4 + 4 + 13 + 4

Bytes solidPng(QRgb colour) { return pngBytes(6, 4, colour); }

// A chunk with the given declared length; its CRC is not checked by anything here.
Bytes chunk(const char* type, std::uint32_t declaredLength, Bytes data) {
    Bytes b;
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(declaredLength >> shift));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    b.resize(b.size() + 4);
    return b;
}

// The PNG with the chunk put straight after its header chunk.
Bytes withChunkAfterHeader(const Bytes& png, const Bytes& extra) {
    Bytes b(png.begin(), png.begin() + kSignature + kHeaderChunk);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), png.begin() + kSignature + kHeaderChunk, png.end());
    return b;
}

Bytes forDecoding(const Bytes& png) {
    const QByteArray out = PngChunks::forDecoding(png);
    return Bytes(out.begin(), out.end());
}

}  // namespace

TEST(PngChunks, TextAndProfileChunksAreLeftOutAndThePixelsStay) {
    const Bytes png = solidPng(0xFF2040C0);
    EXPECT_EQ(forDecoding(png), png);
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP"}) {
        SCOPED_TRACE(type);
        const Bytes tagged = withChunkAfterHeader(png, chunk(type, 5, {'h', 'e', 'l', 'l', 'o'}));
        const Bytes out = forDecoding(tagged);
        EXPECT_EQ(out, png);
        const QImage image = QImage::fromData(out.data(), int(out.size()), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixel(5, 3), 0xFF2040C0u);
    }
}

TEST(PngChunks, AChunkLongerThanTheStreamEndsItUnlessItIsImageData) {
    const Bytes png = solidPng(0xFF00FF00);
    // A text chunk claiming about 600 MB in an icon of a few hundred bytes.
    const Bytes huge = withChunkAfterHeader(png, chunk("tEXt", 0x25744558, {'d', 'a', 't', 'e'}));
    EXPECT_EQ(forDecoding(huge), Bytes(png.begin(), png.begin() + kSignature + kHeaderChunk));

    // Image data cut short goes on to the reader as far as it goes.
    const Bytes cut(png.begin(), png.end() - 20);
    EXPECT_EQ(forDecoding(cut), cut);

    // Too short for a signature, or a trailing piece of a chunk header: kept as they are.
    const Bytes tiny = {0x89, 'P', 'N'};
    EXPECT_EQ(forDecoding(tiny), tiny);
    Bytes trailing = png;
    for (std::uint8_t byte : {0, 0, 1}) trailing.push_back(byte);
    EXPECT_EQ(forDecoding(trailing), trailing);
}

TEST(PngChunks, AnIconWhosePngClaimsAHugeChunkIsNotValid) {
    const Bytes png =
        withChunkAfterHeader(solidPng(0xFF00FF00), chunk("tEXt", 0x25744558, {'d', 'a', 't', 'e'}));
    const IcoImage::Result result =
        IcoImage::build(iconFile({{6, 4, 32, png}}), QSize(32, 32), kImageLimits);
    EXPECT_EQ(result.failure, DecodeKind::Invalid);
}
