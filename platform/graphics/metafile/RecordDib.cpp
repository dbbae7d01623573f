/*
 * Checks that a bitmap's header and bits lie inside their record, then has DibReader decode them
 * under tighter limits than its defaults; a failed check or decode gives a null image. When the
 * caller asks for the row order, the header is read a second time after a successful decode, so
 * topDown keeps the caller's value on failure.
 */
#include "platform/graphics/metafile/RecordDib.h"

#include "platform/graphics/DibReader.h"

namespace {

// A bitmap in a record is drawn into the picture, never kept: tighter than a bitmap file's, so
// that a run-length bitmap of a few bytes cannot ask for gigabytes.
DibOptions recordOptions() {
    DibOptions options;
    options.limits.maxSide = 32767;
    // 2^25 pixels at four bytes each come to exactly the 2^27 bytes allowed below.
    options.limits.maxPixels = std::int64_t(1) << 25;
    options.limits.maxAllocation = std::int64_t(1) << 27;
    return options;
}

// Compares size with what is left after offset, because offset + size could wrap round in 64 bits
// and pass.
bool within(std::span<const std::uint8_t> record, std::uint64_t offset, std::uint64_t size) {
    return offset <= record.size() && size <= record.size() - offset;
}

}  // namespace

QImage DecodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                       std::uint64_t infoSize, std::uint64_t bitsOffset, std::uint64_t bitsSize,
                       bool* topDown) {
    if (infoSize == 0 || !within(record, infoOffset, infoSize) ||
        !within(record, bitsOffset, bitsSize))
        return {};
    const DibReader::Result result =
        DibReader::decodeSplit(record.subspan(infoOffset, infoSize),
                               record.subspan(bitsOffset, bitsSize), recordOptions());
    if (topDown && result.ok()) {
        const auto header = DibReader::readHeader(record.subspan(infoOffset, infoSize));
        *topDown = header && header->topDown;
    }
    return result.ok() ? result.image : QImage();
}

QImage DecodePackedDib(std::span<const std::uint8_t> dib, bool* topDown) {
    if (dib.empty()) return {};
    const DibReader::Result result = DibReader::decodePacked(dib, recordOptions());
    if (topDown && result.ok()) {
        const auto header = DibReader::readHeader(dib);
        *topDown = header && header->topDown;
    }
    return result.ok() ? result.image : QImage();
}
