#include "pictures/IcoImage.h"

#include "base/Messages.h"
#include "pictures/IcoDirectory.h"
#include "pictures/PngImage.h"

namespace {

constexpr auto failed = failedResult<IcoImage::Result>;

IcoImage::Result readPng(ByteSpan bytes, const ImageLimits& limits, const IcoEntry& entry,
                         const std::function<bool()>& stop) {
    PngImage png = readPng(bytes, limits, QSize(entry.width, entry.height), stop);
    // A stopped build counts as not valid, should anyone still draw it.
    if (png.failure == DecodeKind::Stopped)
        return failed({DecodeKind::Invalid, png.failure.reason});
    if (png.failure) return failed(png.failure);
    IcoImage::Result result;
    result.image = std::move(png.image);
    return result;
}

IcoImage::Result readBitmap(ByteSpan bytes, const ImageLimits& limits, const IcoEntry& entry) {
    DibReader::Options options;
    options.iconImage = true;
    options.frameWidth = entry.width;
    options.frameHeight = entry.height;
    DibReader::Result dib = DibReader::decodePacked(bytes, limits, options);
    // A bitmap cut short is not a valid icon image.
    if (dib.failure == DecodeKind::StreamRead)
        return failed({DecodeKind::Invalid, dib.failure.reason});
    if (dib.failure) return failed(dib.failure);
    IcoImage::Result result;
    result.image = std::move(dib.image);
    return result;
}

}  // namespace

IcoImage::Result IcoImage::build(ByteSpan file, QSize wanted, const ImageLimits& limits,
                                 const std::function<bool()>& stop) {
    const std::vector<IcoEntry> entries = IcoDirectory::read(file);
    const int chosen = IcoDirectory::choose(entries, wanted);
    if (chosen < 0) return failed({DecodeKind::Invalid, "no image in the directory"});
    const IcoEntry& e = entries[chosen];
    if (e.offset >= file.size()) return failed({DecodeKind::Invalid, "image offset past the end"});
    // An image cut short by the end of the file is read as far as it goes.
    const ByteSpan bytes =
        file.subspan(e.offset).first(std::min<std::size_t>(e.bytes, file.size() - e.offset));

    // The frame is no larger than the directory says, whatever its own header claims.
    Result result =
        IcoDirectory::isPng(bytes) ? readPng(bytes, limits, e, stop) : readBitmap(bytes, limits, e);
    if (!result.ok()) return result;
    // In place where the depth allows: no second copy of the frame.
    result.image = std::move(result.image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.image.size() != wanted)
        result.image = result.image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.image.isNull())
        return failed({DecodeKind::OutOfMemory, "the icon cannot be allocated"});
    return result;
}

void IcoImage::raise(const Result& result) {
    raiseDecodeFailure(result.failure, msg::kIconInvalid);
}
