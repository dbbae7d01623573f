/*
 * Turns PNG bytes into a QImage, checking the size the header states before any pixels are
 * decoded. The bytes go through PngChunks and then Qt's PNG reader, and the result carries either
 * the picture or a Failure value.
 */
#include "platform/graphics/PngImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "platform/graphics/PngChunks.h"

PngImage ReadPng(ByteSpan png, const ImageLimits& limits) {
    PngImage result;
    QByteArray data = PngChunks::forDecoding(png);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    // Qt's own allocation limit stays in force where it is the tighter one.
    reader.setAllocationLimit(
        int(std::min<std::int64_t>(reader.allocationLimit(), limits.maxAllocation >> 20)));
    const QSize size = reader.size();
    if (!size.isValid()) {
        result.failure = PngImage::Failure::Unreadable;
        return result;
    }
    const std::int64_t w = size.width(), h = size.height();
    // Four bytes per pixel are assumed. With kImageLimits, 20000 x 15000 passes both sides but
    // makes 300 million pixels, over the 268 million allowed.
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels ||
        w * h * 4 > limits.maxAllocation) {
        result.failure = PngImage::Failure::TooLarge;
        return result;
    }
    result.image = reader.read();
    if (result.image.isNull()) result.failure = PngImage::Failure::Unreadable;
    return result;
}
