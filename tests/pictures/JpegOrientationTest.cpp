// Photos stand upright: the Exif orientation of a JPEG turns and mirrors the decoded picture,
// its size is the upright one from the load on, and an Exif block that cannot be read changes
// nothing and is never an error.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTransform>

#include "pictures/ExifOrientation.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureWorker.h"
#include "pictures/TJPEGImage.h"
#include "tests/pictures/JpegFixtures.h"

namespace {

constexpr int kCell = 16;  // one colour MCU each, so the colours survive the encoder
const QRgb kColours[2][3] = {{0xff0000, 0x00ff00, 0x0000ff}, {0xffff00, 0x00ffff, 0xffffff}};

// Three cells across, two down: every turn and mirror puts a different colour in each corner.
QImage cellPattern() {
    QImage image(3 * kCell, 2 * kCell, QImage::Format_RGB888);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    image.setPixel(column * kCell + x, row * kCell + y, kColours[row][column]);
    return image;
}

// What the orientation stands for, told by Qt's own transforms.
QImage turnedAsTheTagSays(const QImage& stored, int orientation) {
    const auto rotated = [&](int degrees) { return stored.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
        case 2: return stored.mirrored(true, false);
        case 3: return rotated(180);
        case 4: return stored.mirrored(false, true);
        case 5: return rotated(90).mirrored(true, false);
        case 6: return rotated(90);
        case 7: return rotated(90).mirrored(false, true);
        case 8: return rotated(270);
        default: return stored;
    }
}

// Empty when every cell's centre has the colour it should (the encoder moves them a little).
std::string cellDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) return "size differs";
    for (int y = kCell / 2; y < actual.height(); y += kCell)
        for (int x = kCell / 2; x < actual.width(); x += kCell) {
            const QColor a = actual.pixelColor(x, y), e = expected.pixelColor(x, y);
            if (std::abs(a.red() - e.red()) + std::abs(a.green() - e.green()) +
                    std::abs(a.blue() - e.blue()) > 24)
                return "cell at (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                       a.name().toStdString() + ", expected " + e.name().toStdString();
        }
    return {};
}

QImage drawnAtNaturalSize(TJPEGImage& picture) {
    QImage canvas(picture.Width(), picture.Height(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect());
    return canvas;
}

}  // namespace

TEST(JpegOrientation, EveryOrientationTurnsAndMirrorsThePictureAndItsSize) {
    const QImage pattern = cellPattern();
    const Bytes stored = encodeJpeg(pattern, {100});
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const QImage expected = turnedAsTheTagSays(pattern, orientation);
        for (const bool bigEndian : {false, true}) {
            TJPEGImage picture;
            picture.LoadFromBytes(std::make_shared<const FileContent>(
                withApp1(stored, exifOrientation(orientation, bigEndian))));
            EXPECT_EQ(QSize(picture.Width(), picture.Height()), expected.size());
            EXPECT_EQ(cellDifference(drawnAtNaturalSize(picture), expected), "");
            EXPECT_EQ(picture.Bitmap().size(), expected.size());
        }
    }
}

TEST(JpegOrientation, TheFrameMadeAheadIsUprightToo) {
    const QImage pattern = cellPattern();
    TJPEGImage picture;
    picture.LoadFromBytes(std::make_shared<const FileContent>(
        withApp1(encodeJpeg(pattern, {100}), exifOrientation(6))));
    const QRect half(0, 0, picture.Width() / 2, picture.Height() / 2);
    picture.prepare(half.size());
    PictureWorker::waitIdle();
    ASSERT_TRUE(picture.drawsReadyFrame(half));
    QImage canvas(half.size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.Draw(painter, half);
    const QImage expected = turnedAsTheTagSays(pattern, 6).scaled(half.size());
    const QColor corner = canvas.pixelColor(1, 1), wanted = expected.pixelColor(1, 1);
    EXPECT_LE(std::abs(corner.red() - wanted.red()) + std::abs(corner.blue() - wanted.blue()), 24);
}

// Anything about the block that cannot be read leaves the picture as stored, without error.
TEST(JpegOrientation, AnExifBlockThatCannotBeReadChangesNothing) {
    const Bytes jpeg = encodeJpeg(cellPattern(), {100});
    Bytes cutDirectory = exifOrientation(6);
    cutDirectory.resize(14);  // the entry cut off by the block's end
    Bytes directoryPastTheEnd = exifOrientation(6);
    directoryPastTheEnd[4] = 0xf0;
    Bytes hugeCount = exifTiff(0x0110, 3, 1, 6);  // the tag would be among the missing entries
    hugeCount[8] = hugeCount[9] = 0xff;
    Bytes notTiff = exifOrientation(6);
    notTiff[2] = 43;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"no Exif block", jpeg},
        {"orientation 1", withApp1(jpeg, exifOrientation(1))},
        {"orientation 0", withApp1(jpeg, exifOrientation(0))},
        {"orientation 9", withApp1(jpeg, exifOrientation(9))},
        {"the tag as a long", withApp1(jpeg, exifTiff(0x0112, 4, 1, 6))},
        {"the tag with two values", withApp1(jpeg, exifTiff(0x0112, 3, 2, 6))},
        {"another tag only", withApp1(jpeg, exifTiff(0x0110, 3, 1, 6))},
        {"the entry cut off", withApp1(jpeg, cutDirectory)},
        {"the directory past the block", withApp1(jpeg, directoryPastTheEnd)},
        {"more entries than the block holds", withApp1(jpeg, hugeCount)},
        {"no TIFF header", withApp1(jpeg, notTiff)},
        {"an empty block", withApp1(jpeg, {})},
        {"an APP1 of another name", withApp1(jpeg, exifOrientation(6), "http://ns.adobe.com/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpegExifOrientation(c.file.data(), c.file.size()), 1);
        TJPEGImage picture;
        picture.LoadFromBytes(std::make_shared<const FileContent>(c.file));
        EXPECT_EQ(picture.Width(), 3 * kCell);
        EXPECT_NO_THROW(drawnAtNaturalSize(picture));
        EXPECT_EQ(picture.Width(), 3 * kCell);
    }
}

TEST(JpegOrientation, TheBlockIsFoundAmongTheSegmentsBeforeTheFirstScanOnly) {
    const Bytes jpeg = encodeJpeg(cellPattern(), {100});
    const Bytes behindAnother =
        withApp1(withApp1(jpeg, exifOrientation(8)), {1, 2, 3}, "http://ns.adobe.com/");
    EXPECT_EQ(jpegExifOrientation(behindAnother.data(), behindAnother.size()), 8);
    // A segment whose length runs past the file ends the search.
    Bytes cut = withApp1(jpeg, exifOrientation(8));
    cut.resize(20);
    EXPECT_EQ(jpegExifOrientation(cut.data(), cut.size()), 1);
    // After the first scan the bytes are entropy-coded data, not segments.
    Bytes afterScan = jpeg;
    afterScan.resize(afterScan.size() - 2);
    const Bytes exif = withApp1({0xff, 0xd8}, exifOrientation(8));
    afterScan.insert(afterScan.end(), exif.begin() + 2, exif.end());
    afterScan.insert(afterScan.end(), {0xff, 0xd9});
    EXPECT_EQ(jpegExifOrientation(afterScan.data(), afterScan.size()), 1);
}

// Pictures inside metafiles are drawn as the record stores them: only the settings of JPEG
// files turn pictures upright.
TEST(JpegOrientation, DecodingWithoutTheUprightSettingKeepsTheStoredPicture) {
    const QImage pattern = cellPattern();
    const Bytes file = withApp1(encodeJpeg(pattern, {100}), exifOrientation(6));
    const JpegDecodeResult stored = decodeJpeg(file.data(), file.size(), JpegSettings{}, kImageLimits);
    EXPECT_EQ(cellDifference(stored.image, pattern), "");
    const JpegDecodeResult upright =
        decodeJpeg(file.data(), file.size(), jpegDefaults(), kImageLimits);
    EXPECT_EQ(cellDifference(upright.image, turnedAsTheTagSays(pattern, 6)), "");
    // A palette picture is turned by its one-byte pixels.
    JpegSettings eightBit = jpegDefaults();
    eightBit.pixelFormat = JpegPixelFormat::Bits8;
    const Bytes mirrored = withApp1(encodeJpeg(pattern, {100}), exifOrientation(7));
    const JpegDecodeResult palette =
        decodeJpeg(mirrored.data(), mirrored.size(), eightBit, kImageLimits);
    EXPECT_EQ(palette.image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(cellDifference(palette.image, turnedAsTheTagSays(pattern, 7)), "");
}
