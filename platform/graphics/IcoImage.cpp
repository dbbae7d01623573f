#include "platform/graphics/IcoImage.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/graphics/IcoDirectory.h"
#include "platform/graphics/PngImage.h"

namespace {

using Failure = IcoImage::Failure;

IcoImage::Result failed(Failure failure, std::string reason) {
    IcoImage::Result result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

IcoImage::Result readPng(ByteSpan bytes, const DibReader::Limits& limits) {
    PngImage png = ReadPng(bytes, limits);
    switch (png.failure) {
        case PngImage::Failure::None:
            break;
        case PngImage::Failure::Unreadable:
            return failed(Failure::Invalid, "PNG image not readable");
        case PngImage::Failure::TooLarge:
            return failed(Failure::OutOfMemory, "PNG larger than the limits");
    }
    IcoImage::Result result;
    result.image = std::move(png.image);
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
