#include "platform/graphics/IcoImage.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/graphics/IcoDirectory.h"
#include "platform/graphics/PngChunks.h"

namespace {

using Failure = IcoImage::Failure;

IcoImage::Result failed(Failure failure, std::string reason) {
    IcoImage::Result result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

IcoImage::Result readPng(ByteSpan bytes, const DibReader::Limits& limits) {
    QByteArray data = PngChunks::forDecoding(bytes);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid()) return failed(Failure::Invalid, "PNG header not readable");
    const std::int64_t w = size.width(), h = size.height();
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels ||
        w * h * 4 > limits.maxAllocation)
        return failed(Failure::OutOfMemory, "PNG larger than the limits");
    IcoImage::Result result;
    result.image = reader.read();
    if (result.image.isNull()) return failed(Failure::Invalid, "PNG image not readable");
    return result;
}

IcoImage::Result readBitmap(ByteSpan bytes, const DibReader::Limits& limits) {
    DibReader::Options options;
    options.iconImage = true;
    options.limits = limits;
    DibReader::Result dib = DibReader::decodePacked(bytes, options);
    if (dib.failure == DibReader::Failure::OutOfMemory)
        return failed(Failure::OutOfMemory, dib.reason);
    if (!dib.ok()) return failed(Failure::Invalid, dib.reason);
    IcoImage::Result result;
    result.image = std::move(dib.image);
    return result;
}

}  // namespace

IcoImage::Result IcoImage::build(ByteSpan file, QSize wanted, const DibReader::Limits& limits) {
    const std::vector<IcoEntry> entries = IcoDirectory::read(file);
    const int chosen = IcoDirectory::choose(entries, wanted);
    if (chosen < 0) return failed(Failure::Invalid, "no image in the directory");
    const IcoEntry& e = entries[chosen];
    if (e.offset >= file.size()) return failed(Failure::Invalid, "image offset past the end");
    // An image cut short by the end of the file is read as far as it goes.
    const ByteSpan bytes =
        file.subspan(e.offset).first(std::min<std::size_t>(e.bytes, file.size() - e.offset));

    Result result = IcoDirectory::isPng(bytes) ? readPng(bytes, limits) : readBitmap(bytes, limits);
    if (!result.ok()) return result;
    result.image = result.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.image.size() != wanted)
        result.image = result.image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.image.isNull()) return failed(Failure::OutOfMemory, "the icon cannot be allocated");
    return result;
}

void IcoImage::raise(const Result& result) {
    switch (result.failure) {
        case Failure::None:
            return;
        case Failure::Invalid:
            throw EInvalidGraphic(msg::IconInvalid);
        case Failure::OutOfMemory:
            throw EOutOfMemory(msg::OutOfMemory);
    }
}
