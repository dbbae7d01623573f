#include "pictures/PngImage.h"

#include <QImageReader>
#include <algorithm>

#include "pictures/PngChunks.h"
#include "pictures/PngImageData.h"

PngImage readPng(ByteSpan png, const ImageLimits& limits, QSize largest,
                 const std::function<bool()>& stop) {
    PngImage result;
    PngImageData::RowsDevice stream(PngChunks::forDecoding(png), limits, stop);
    QImageReader reader(&stream, "png");
    // Qt's own allocation limit stays in force where it is the tighter one.
    reader.setAllocationLimit(
        int(std::min<std::int64_t>(reader.allocationLimit(), limits.maxAllocation >> 20)));
    const QSize size = reader.size();
    if (stream.stopped()) {
        result.failure = {DecodeKind::Stopped, "stopped: no longer wanted"};
        return result;
    }
    if (!size.isValid()) {
        result.failure = {DecodeKind::Invalid, "PNG image not readable"};
        return result;
    }
    if (!limits.fits(size.width(), size.height(), 4)) {
        result.failure = {DecodeKind::OutOfMemory, "PNG larger than the limits"};
        return result;
    }
    if (largest.isValid() && (size.width() > largest.width() || size.height() > largest.height()))
        reader.setScaledSize(size.boundedTo(largest));
    result.image = reader.read();
    if (stream.stopped()) {
        result.image = QImage();
        result.failure = {DecodeKind::Stopped, "stopped: no longer wanted"};
    } else if (result.image.isNull()) {
        result.failure = {DecodeKind::Invalid, "PNG image not readable"};
    }
    return result;
}
