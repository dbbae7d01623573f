#include "pictures/PngImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "pictures/PngChunks.h"
#include "pictures/PngImageData.h"

namespace {
// Fails its reads once stop answers true, which ends the reader's inflation with an error: the
// reader asks for the image data a few kilobytes at a time.
class StoppableBuffer : public QBuffer {
public:
    StoppableBuffer(QByteArray* data, const std::function<bool()>& stop)
        : QBuffer(data), stop_(stop) {}
    bool stopped() const { return stopped_; }

protected:
    qint64 readData(char* data, qint64 size) override {
        if (stop_ && stop_()) stopped_ = true;
        return stopped_ ? -1 : QBuffer::readData(data, size);
    }

private:
    const std::function<bool()>& stop_;
    bool stopped_ = false;
};
}  // namespace

PngImage ReadPng(ByteSpan png, const ImageLimits& limits, QSize largest,
                 const std::function<bool()>& stop) {
    PngImage result;
    QByteArray data = PngChunks::forDecoding(png);
    if (PngImageData::endAtLastRow(data, limits, stop) == PngImageData::Outcome::Stopped) {
        result.failure = {DecodeKind::Stopped, "stopped: no longer wanted"};
        return result;
    }
    StoppableBuffer buffer(&data, stop);
    QImageReader reader(&buffer, "png");
    // Qt's own allocation limit stays in force where it is the tighter one.
    reader.setAllocationLimit(
        int(std::min<std::int64_t>(reader.allocationLimit(), limits.maxAllocation >> 20)));
    const QSize size = reader.size();
    if (buffer.stopped()) {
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
    if (buffer.stopped()) {
        result.image = QImage();
        result.failure = {DecodeKind::Stopped, "stopped: no longer wanted"};
    } else if (result.image.isNull()) {
        result.failure = {DecodeKind::Invalid, "PNG image not readable"};
    }
    return result;
}
