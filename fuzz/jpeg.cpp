// The JPEG path from a file's bytes to drawn pixels: header and Exif orientation at load, decode
// at first draw, a second draw after a failure, and a copy; then the decoder in 8-bit mode
// within small limits, told to stop after as many questions as one of the file's bytes says.

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/Exceptions.h"
#include "pictures/DisplayDepth.h"
#include "pictures/JpegDecoder.h"
#include "pictures/TJPEGImage.h"

namespace {
// Larger pictures decode correctly but too slowly for a fuzzing run: the picture's own path
// (with the program's limits) is taken up to this size, the decoder's with limits of this size.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t(1) << 22;
constexpr ImageLimits kFuzzLimits{1 << 24, 4096, kMaxFuzzPixels, 1 << 26};

void drawTwice(TGraphic& graphic) {
    QImage canvas(32, 24, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (int i = 0; i < 2; ++i) {
        try {
            graphic.Draw(painter, canvas.rect());
        } catch (const Exception&) {
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        setDisplayBitsPerPixelOverride(32);
        return true;
    }();
    (void)ready;

    auto bytes = std::make_shared<const FileContent>(std::span(data, size));
    TJPEGImage picture;
    try {
        picture.LoadFromBytes(bytes);
    } catch (const Exception&) {
        return 0;
    }
    if (std::int64_t(picture.Width()) * picture.Height() > kMaxFuzzPixels) return 0;

    std::unique_ptr<TGraphic> copy = picture.Clone();
    drawTwice(picture);
    drawTwice(*copy);

    JpegSettings eightBit;
    eightBit.pixelFormat = JpegPixelFormat::Bits8;
    int questions = size > 0 ? data[size / 2] : 0;
    decodeJpeg(data, size, eightBit, kFuzzLimits, [&questions] { return questions-- == 0; });
    return 0;
}
