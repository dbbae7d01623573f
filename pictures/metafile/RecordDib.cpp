#include "pictures/metafile/RecordDib.h"

#include "pictures/DibReader.h"
#include "pictures/GdiNames.h"
#include "pictures/LeReader.h"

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

}  // namespace

QImage decodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                       std::uint64_t infoSize, std::uint64_t bitsOffset, std::uint64_t bitsSize,
                       PlayBudget& budget, bool* topDown) {
    if (infoSize == 0 || !within(record, infoOffset, infoSize) ||
        !within(record, bitsOffset, bitsSize))
        return {};
    if (printerPicture(record.subspan(infoOffset, infoSize))) return {};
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
    if (dib.empty() || printerPicture(dib) || !affordable(dib, budget)) return {};
    const DibReader::Result result = DibReader::decodePacked(dib, recordLimits());
    if (topDown && result.ok()) {
        const auto header = DibReader::readHeader(dib);
        *topDown = header && header->topDown;
    }
    return result.ok() ? result.image : QImage();
}

QImage decodeBitmap16(std::span<const std::uint8_t> bitmap, PlayBudget& budget, QRgb textColour,
                      QRgb backgroundColour) {
    LeReader in(bitmap);
    in.u16();  // type
    const std::int64_t width = in.s16(), height = in.s16(), rowBytes = in.s16();
    const int planes = in.u8(), bits = in.u8();
    if (in.failed() || planes != 1 || (bits != 1 && bits != 24 && bits != 32) || width <= 0 ||
        height <= 0 || rowBytes < (width * bits + 7) / 8 ||
        !recordLimits().fits(width, height, 4) ||
        std::uint64_t(rowBytes) * std::uint64_t(height) > in.remaining() ||
        !budget.charge(width * height * PlayBudget::kBitmapPixel))
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return image;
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
    return image;
}

std::int64_t claimedPixels(std::span<const std::uint8_t> info) {
    const auto header = DibReader::readHeader(info);
    return header ? header->width * header->height : 0;
}
