// Small files that claim huge pictures or endless work: each loads and draws as the show does
// (shrunk into a 1920 x 1080 screen) within the memory of the picture it shows plus a bounded
// working set, or fails with the kind's own error.

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <string>

#include "base/Exceptions.h"
#include "pictures/TBitmap.h"
#include "pictures/TIcon.h"
#include "pictures/TJPEGImage.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/pictures/JpegFixtures.h"
#include "tests/pictures/PngFixtures.h"
#include "tests/support/PeakMemory.h"

// After jpeglib.h (from the fixtures): the library's message codes.
#include <jerror.h>

using namespace fixtures;

namespace {

// The size the show draws a picture at on the screen, shrinking on: a picture that fits keeps
// its size, a larger one is shrunk into the screen.
QSize shownSize(const TGraphic& graphic, QSize screen) {
    const QSize size(graphic.Width(), graphic.Height());
    return size.width() <= screen.width() && size.height() <= screen.height()
               ? size
               : size.scaled(screen, Qt::KeepAspectRatio);
}

// Loads the bytes into a new graphic and draws it as the show does; "draws" or what it raised.
std::string loadAndDraw(TGraphic& graphic, const Bytes& bytes) {
    try {
        graphic.LoadFromBytes(std::make_shared<const FileContent>(bytes));
        const QSize screen(1920, 1080);
        QImage canvas(screen, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        graphic.Draw(painter, QRect(QPoint(0, 0), shownSize(graphic, screen)));
    } catch (const Exception& error) {
        return std::string(error.ClassName()) + ": " + error.Message();
    }
    return "draws";
}

// A 32-bit bitmap claiming width x height whose file holds only its headers and 4 KB of zeros.
Bytes claimingBitmap(int width, int height) {
    return bmpFile(infoHeader({.width = width, .height = height, .bitCount = 32}), Bytes(4096));
}

// A progressive picture followed by empty scans up to scans in all.
Bytes jpegOfScans(int scans) {
    Bytes bytes = encodeJpeg(jpegTestPattern(64, 64), {85, true, true});
    int present = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        present += bytes[i] == 0xff && bytes[i + 1] == 0xda;
    bytes.resize(bytes.size() - 2);  // the end marker
    // One grey DC scan without data: a pass over the picture that adds nothing.
    const Bytes empty = {0xff, 0xda, 0, 8, 1, 1, 0, 0, 0, 0};
    for (int i = present; i < scans; ++i) append(bytes, empty);
    append(bytes, {0xff, 0xd9});
    return bytes;
}

std::string jpegError(int code) { return "EJPEG: JPEG error #" + std::to_string(code); }

template <class Graphic>
std::function<std::unique_ptr<TGraphic>()> kind() {
    return [] { return std::make_unique<Graphic>(); };
}

struct HostileCase {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> make;
    Bytes file;
    std::string outcome;
    long maxGrowthKiB;
};

}  // namespace

TEST(HostilePictures, LoadAndDrawWithinThePictureAndABoundedWorkingSet) {
    // Two screen-sized canvases, the decoders' own buffers and, under the sanitizers, their
    // shadow of the pixels; a second copy of the claimed bitmap would be 64 MB more.
    constexpr long kWorkingSetKiB = 32 << 10;
    constexpr long kClaimedBitmapKiB = 4096L * 4096 * 4 / 1024;
    const Bytes hugeFrame =
        concat({infoHeader({.width = 16384, .height = 2 * 16384, .bitCount = 32}), Bytes(2000)});
    // 2048 x 2048 grey: 65,536 blocks, which may be read 24 times (arithmetic-coded: 8 times).
    constexpr int kSide = 2048;
    constexpr long kGreyPictureKiB = long(kSide) * kSide / 1024;
    // Work-bound files keep their coefficients while the scans are read: the decoder's allowance.
    constexpr long kDecoderKiB = long(kImageLimits.maxWorkingMemory / 1024);
    std::vector<JpegScan> tenScans;
    for (int i = 1; i <= 10; ++i) tenScans.push_back({{i}, 0, 0, 0});
    const Bytes honestArithmetic = encodeJpeg(jpegTestPattern(kSide, kSide),
                                              {.quality = 75, .progressive = true, .arithmetic = true});
    const std::vector<HostileCase> cases = {
        {"an icon whose 256 x 256 entry holds a header claiming 16384 x 16384", kind<TIcon>(),
         iconFile({{256, 256, 32, hugeFrame}}), "draws", kWorkingSetKiB},
        {"an icon whose 16 x 16 entry holds a PNG of 4096 x 4096", kind<TIcon>(),
         iconFile({{16, 16, 32, pngBytes(4096, 4096, 0xFF0000FF)}}), "draws", kWorkingSetKiB},
        {"a bitmap of 4 KB claiming 4096 x 4096 at 32 bits", kind<TBitmap>(),
         claimingBitmap(4096, 4096), "draws", kClaimedBitmapKiB + kWorkingSetKiB},
        {"a progressive JPEG of one scan more than the limit", kind<TJPEGImage>(),
         jpegOfScans(kImageLimits.maxScans + 1), jpegError(JERR_BAD_PROGRESSION), kWorkingSetKiB},
        {"a progressive JPEG of as many scans as the limit allows", kind<TJPEGImage>(),
         jpegOfScans(kImageLimits.maxScans), "draws", kWorkingSetKiB},
        {"a sequential JPEG of 8192 x 8192, one scan per component, so all of it held at once",
         kind<TJPEGImage>(), markerJpeg(0xc0, 8192, 8192, 3, {{{1}}, {{2}}, {{3}}}),
         jpegError(JERR_NO_BACKING_STORE), kWorkingSetKiB},
        {"a progressive JPEG of ten components, a scan for each", kind<TJPEGImage>(),
         markerJpeg(0xc2, kSide, kSide, 10, tenScans), jpegError(JERR_BAD_J_COLORSPACE),
         kWorkingSetKiB},
        {"twenty Huffman-coded scans over the picture", kind<TJPEGImage>(),
         jpegOfEmptyScans(0xc2, kSide, kSide, 20), "draws", kGreyPictureKiB + kDecoderKiB},
        {"their arithmetic-coded twin, three times the work", kind<TJPEGImage>(),
         jpegOfEmptyScans(0xca, kSide, kSide, 20), jpegError(JERR_BAD_PROGRESSION), kDecoderKiB},
        {"an honest arithmetic-coded progressive photo of the same size", kind<TJPEGImage>(),
         honestArithmetic, "draws", 3 * kGreyPictureKiB + kDecoderKiB},
        {"an icon whose PNG frame is followed by 64 MB of compressed zeros", kind<TIcon>(),
         iconFile({{32, 32, 32, pngStream({32, 32}, 64 << 20)}}), "draws", kWorkingSetKiB},
    };
    for (const HostileCase& c : cases) {
        const PeakMemory peak;
        // Twice, as a show repeating the slide loads the next copy while the first is shown.
        const std::unique_ptr<TGraphic> shown = c.make(), next = c.make();
        EXPECT_EQ(loadAndDraw(*shown, c.file), c.outcome) << c.name;
        EXPECT_EQ(loadAndDraw(*next, c.file), c.outcome) << c.name;
        EXPECT_LE(peak.growthKiB(), c.maxGrowthKiB) << c.name;
    }
}

TEST(HostilePictures, AnIconFrameIsTheSmallerOfItsDirectoryAndItsHeader) {
    // A red 16 x 16 image whose header claims 64 x 64, in a 16 x 16 entry: read as the picture
    // the entry says, rows laid out for that width.
    const Bytes small = solidIconImage(16, 0xFFFF0000);
    const Bytes image = concat(
        {prefix(solidIconImage(64, 0xFFFF0000), 40), Bytes(small.begin() + 40, small.end())});
    TIcon icon;
    icon.LoadFromBytes(std::make_shared<const FileContent>(iconFile({{16, 16, 24, image}})));
    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    icon.Draw(painter, canvas.rect());
    ASSERT_FALSE(icon.image().isNull());
    EXPECT_EQ(icon.image().pixel(16, 16), 0xFFFF0000);
    EXPECT_EQ(icon.image().pixel(0, 0), 0xFFFF0000);
}
