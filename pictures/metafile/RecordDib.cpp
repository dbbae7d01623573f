#include "pictures/metafile/RecordDib.h"

#include <cstdlib>
#include <optional>

#include "pictures/DibReader.h"
#include "pictures/JpegDecoder.h"
#include "pictures/LeReader.h"
#include "pictures/PngImage.h"
#include "platform/Exceptions.h"

namespace {

// A bitmap in a record is drawn into the picture, never kept: tighter than a bitmap file's, so
// that a run-length bitmap of a few bytes cannot ask for gigabytes.
ImageLimits recordLimits() {
    ImageLimits limits = kImageLimits;
    limits.maxSide = 32767;
    limits.maxPixels = std::int64_t(1) << 25;
    limits.maxAllocation = std::int64_t(1) << 27;
    return limits;
}

// The bitmap's pixels paid for before they are decoded.
bool affordable(std::span<const std::uint8_t> info, PlayBudget& budget) {
    const auto header = DibReader::readHeader(info);
    return header && budget.charge(header->width * header->height * PlayBudget::kBitmapPixel);
}

bool within(std::span<const std::uint8_t> record, std::uint64_t offset, std::uint64_t size) {
    return offset <= record.size() && size <= record.size() - offset;
}

// Bitmaps whose bits are a JPEG or PNG file, as printers' metafiles carry them: JPEG by our
// own decoder, PNG by Qt's, within the same size limits. Nothing when the header names another
// compression. The PNG goes to the reader without the chunks that could make libpng allocate
// far more than the record holds, and its own size is checked too: it need not agree with the
// bitmap header's.
std::optional<QImage> compressedPicture(std::span<const std::uint8_t> info,
                                        std::span<const std::uint8_t> bits, PlayBudget& budget) {
    // Information header: size, width, height, planes, bit count, compression.
    constexpr std::uint32_t kJpeg = 4, kPng = 5;
    LeReader in(info);
    const std::uint32_t headerSize = in.u32();
    const std::int64_t width = in.s32(), height = std::abs(std::int64_t(in.s32()));
    in.skip(4);
    const std::uint32_t compression = in.u32();
    if (in.failed() || headerSize < 40 || (compression != kJpeg && compression != kPng))
        return std::nullopt;
    const ImageLimits limits = recordLimits();
    if (width <= 0 || !limits.fits(width, height, 4)) return QImage();
    if (compression == kPng) {
        const PngImage png = ReadPng(bits, limits);
        if (!budget.charge(std::int64_t(png.image.width()) * png.image.height() *
                           PlayBudget::kBitmapPixel))
            return QImage();
        return png.image;
    }
    // Held to the record's limits and paid for at the size the JPEG's own header gives,
    // whatever the bitmap header claims.
    try {
        const JpegHeader header = readJpegHeader(bits.data(), bits.size(), limits);
        if (!limits.fits(header.width, header.height, 4) ||
            !budget.charge(std::int64_t(header.width) * header.height * PlayBudget::kBitmapPixel))
            return QImage();
    } catch (const Exception&) {
        return QImage();
    }
    return decodeJpeg(bits.data(), bits.size(), JpegSettings{}, limits).image;
}

}  // namespace

QImage decodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                       std::uint64_t infoSize, std::uint64_t bitsOffset, std::uint64_t bitsSize,
                       PlayBudget& budget, bool* topDown) {
    if (infoSize == 0 || !within(record, infoOffset, infoSize) ||
        !within(record, bitsOffset, bitsSize))
        return {};
    if (const auto embedded = compressedPicture(record.subspan(infoOffset, infoSize),
                                                record.subspan(bitsOffset, bitsSize), budget)) {
        if (topDown) *topDown = true;  // decoded pictures come top row first
        return *embedded;
    }
    if (!affordable(record.subspan(infoOffset, infoSize), budget)) return {};
    const DibReader::Result result = DibReader::decodeSplit(
        record.subspan(infoOffset, infoSize), record.subspan(bitsOffset, bitsSize), recordLimits());
    if (topDown && result.ok()) {
        const auto header = DibReader::readHeader(record.subspan(infoOffset, infoSize));
        *topDown = header && header->topDown;
    }
    return result.ok() ? result.image : QImage();
}

QImage decodePackedDib(std::span<const std::uint8_t> dib, PlayBudget& budget, bool* topDown) {
    if (dib.empty() || !affordable(dib, budget)) return {};
    const DibReader::Result result = DibReader::decodePacked(dib, recordLimits());
    if (topDown && result.ok()) {
        const auto header = DibReader::readHeader(dib);
        *topDown = header && header->topDown;
    }
    return result.ok() ? result.image : QImage();
}
