#include "pictures/metafile/RecordDib.h"

#include <algorithm>

#include "pictures/DibPixels.h"
#include "pictures/DibReader.h"
#include "pictures/GdiNames.h"
#include "pictures/LeReader.h"
#include "pictures/metafile/RecordReading.h"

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

// An uncompressed bitmap whose bits stop short of its rows is drawn black where they are
// missing: a header of a few bytes could otherwise ask for 128 MB of pixels it has nothing
// for. Cut short, it may take no more than this.
constexpr std::int64_t kMaxShortBitmapAllocation = std::int64_t(1) << 24;

ImageLimits recordLimits(const DibReader::Header& header, std::uint64_t bitsSize) {
    ImageLimits limits = recordLimits();
    const std::uint32_t c = header.compression;
    if (c != BI_RGB && c != BI_BITFIELDS && c != BI_ALPHABITFIELDS) return limits;
    if (bitsSize < dibRowBytes(header.width, header.bitCount) * std::uint64_t(header.height))
        limits.maxAllocation = kMaxShortBitmapAllocation;
    return limits;
}

constexpr auto failed = failedResult<RecordBitmap>;

// The bitmap's pixels paid for before they are decoded; the failure when they cannot be. More
// than a record's bitmap may have are refused unpaid (their cost would not fit in 64 bits).
DecodeFailure unaffordable(const DibReader::Header& header, PlayBudget& budget) {
    const std::int64_t pixels = header.width * header.height;
    if (pixels > recordLimits().maxPixels) return {DecodeKind::OutOfMemory, "too many pixels"};
    if (!budget.charge(pixels * PlayBudget::kBitmapPixel))
        return {DecodeKind::OutOfMemory, "over the drawing budget"};
    return {};
}

// The bitmap whose header starts info, paid for, then decoded by decode from its header.
template <typename Decode>
RecordBitmap paidFor(std::span<const std::uint8_t> info, PlayBudget& budget, Decode decode) {
    DecodeFailure failure;
    const auto header = DibReader::readHeader(info, &failure);
    if (!header) return failed(std::move(failure));
    if (DecodeFailure unpaid = unaffordable(*header, budget)) return failed(std::move(unpaid));
    return decode(*header);
}

RecordBitmap decoded(DibReader::Result result) {
    if (!result.ok()) return failed(std::move(result.failure));
    RecordBitmap bitmap;
    bitmap.image = std::move(result.image);
    bitmap.topDown = result.header.topDown;
    return bitmap;
}

// Bitmaps whose bits are a JPEG or PNG file are for printers: the system draws neither on a
// display or into a bitmap, and neither does the picture.
bool printerPicture(std::span<const std::uint8_t> info) {
    // Information header: size, width, height, planes, bit count, compression.
    LeReader in(info);
    const std::uint32_t headerSize = in.u32();
    in.skip(12);
    const std::uint32_t compression = in.u32();
    return !in.failed() && headerSize >= 40 && (compression == BI_JPEG || compression == BI_PNG);
}

constexpr const char* kPrinterPicture = "a JPEG or PNG bitmap, which only printers draw";

}  // namespace

RecordBitmap decodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                             std::uint64_t infoSize, std::uint64_t bitsOffset,
                             std::uint64_t bitsSize, PlayBudget& budget) {
    if (infoSize == 0) return failed({DecodeKind::Invalid, "no bitmap in the record"});
    if (!liesWithin(record, infoOffset, infoSize) || !liesWithin(record, bitsOffset, bitsSize))
        return failed({DecodeKind::Invalid, "the bitmap lies outside the record"});
    const auto info = record.subspan(infoOffset, infoSize);
    if (printerPicture(info)) return failed({DecodeKind::Invalid, kPrinterPicture});
    return paidFor(info, budget, [&](const DibReader::Header& header) {
        return decoded(DibReader::decodeSplit(info, record.subspan(bitsOffset, bitsSize),
                                              recordLimits(header, bitsSize)));
    });
}

RecordBitmap decodePackedDib(std::span<const std::uint8_t> dib, PlayBudget& budget) {
    if (dib.empty()) return failed({DecodeKind::Invalid, "no bitmap in the record"});
    if (printerPicture(dib)) return failed({DecodeKind::Invalid, kPrinterPicture});
    return paidFor(dib, budget, [&](const DibReader::Header& header) {
        const std::uint64_t bits =
            dib.size() - std::min<std::uint64_t>(header.tableEnd, dib.size());
        return decoded(DibReader::decodePacked(dib, recordLimits(header, bits)));
    });
}

RecordBitmap decodeBitmap16(std::span<const std::uint8_t> bitmap, PlayBudget& budget,
                            QRgb textColour, QRgb backgroundColour) {
    LeReader in(bitmap);
    in.u16();  // type
    const std::int64_t width = in.s16(), height = in.s16(), rowBytes = in.s16();
    const int planes = in.u8(), bits = in.u8();
    if (in.failed()) return failed({DecodeKind::StreamRead, "the bitmap header is cut off"});
    if (planes != 1 || (bits != 1 && bits != 24 && bits != 32))
        return failed({DecodeKind::Invalid, "colours that depend on the device's palette"});
    if (width <= 0 || height <= 0 || rowBytes < (width * bits + 7) / 8)
        return failed({DecodeKind::Invalid, "a size or row length that cannot be right"});
    if (!recordLimits().fits(width, height, 4))
        return failed({DecodeKind::OutOfMemory, "too many pixels"});
    if (std::uint64_t(rowBytes) * std::uint64_t(height) > in.remaining())
        return failed({DecodeKind::StreamRead, "the rows are cut off"});
    if (!budget.charge(width * height * PlayBudget::kBitmapPixel))
        return failed({DecodeKind::OutOfMemory, "over the drawing budget"});
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return failed({DecodeKind::OutOfMemory, "the pixels cannot be allocated"});
    const std::uint8_t* rows = bitmap.data() + in.offset();
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = rows + std::size_t(y) * std::size_t(rowBytes);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (bits == 1) {
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? backgroundColour : textColour;
            } else {
                const std::uint8_t* p = row + std::size_t(x) * std::size_t(bits / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    RecordBitmap result;
    result.image = std::move(image);
    result.topDown = true;
    return result;
}

std::int64_t claimedPixels(std::span<const std::uint8_t> info) {
    const auto header = DibReader::readHeader(info);
    return header ? header->width * header->height : 0;
}
