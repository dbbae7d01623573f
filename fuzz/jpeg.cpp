// The JPEG path from a file's bytes to drawn pixels: header at load, decode at first draw (both
// pixel formats), a second draw after a failure, and a copy.

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/graphics/DisplayDepth.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/TJPEGImage.h"

namespace {
// Larger pictures decode correctly but too slowly for a fuzzing run.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t(1) << 22;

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
        SetDisplayBitsPerPixelOverride(32);
        return true;
    }();
    (void)ready;

    auto bytes = std::make_shared<const Bytes>(data, data + size);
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
    DecodeJpeg(data, size, eightBit);
    return 0;
}
