#include "pictures/PngImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "pictures/PngChunks.h"

PngImage ReadPng(ByteSpan png, const ImageLimits& limits, QSize largest) {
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
    if (!limits.fits(size.width(), size.height(), 4)) {
        result.failure = PngImage::Failure::TooLarge;
        return result;
    }
    if (largest.isValid() && (size.width() > largest.width() || size.height() > largest.height()))
        reader.setScaledSize(size.boundedTo(largest));
    result.image = reader.read();
    if (result.image.isNull()) result.failure = PngImage::Failure::Unreadable;
    return result;
}
