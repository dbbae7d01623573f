#include "pictures/DibReader.h"

#include <algorithm>

#include "base/Messages.h"
#include "pictures/DibHeader.h"
#include "pictures/DibPixels.h"
#include "pictures/PixelBuffer.h"

namespace {

using Result = DibReader::Result;

constexpr auto failed = failedResult<Result>;

// An icon frame is no larger than its directory says, whatever its own header claims.
DibReader::Header frameOf(DibReader::Header h, const DibReader::Options& options) {
    if (options.iconImage && options.frameWidth > 0)
        h.width = std::min<std::int64_t>(h.width, options.frameWidth);
    if (options.iconImage && options.frameHeight > 0)
        h.height = std::min<std::int64_t>(h.height, options.frameHeight);
    return h;
}

QList<QRgb> fullPalette(const DibParse& parse) {
    QList<QRgb> palette = parse.palette;
    const int bits = parse.header.bitCount;
    if (bits <= 8) palette.resize(qsizetype{1} << bits, qRgb(0, 0, 0));  // unlisted: black
    return palette;
}

// Where the mask says so the icon is transparent; a 32-bit image whose alpha is not all zero
// carries its own transparency instead.
void applyIconMask(const DibReader::Header& h, ByteSpan pixels, QImage& image) {
    const int w = image.width(), rows = image.height();
    if (h.bitCount == 32) {
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(line[x]) != 0) return;
        }
    }
    const std::uint64_t colourBytes = dibRowBytes(w, h.bitCount) * rows;
    const std::uint64_t maskRow = dibRowBytes(w, 1);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? y : rows - 1 - y));
        const std::uint64_t off = colourBytes + y * maskRow;
        for (int x = 0; x < w; ++x) {
            const std::uint64_t at = off + x / 8;
            const bool transparent =
                !dibIsRle(h) && at < pixels.size() && ((pixels[at] >> (7 - x % 8)) & 1);
            line[x] = transparent ? 0 : (line[x] | 0xFF000000u);
        }
    }
}

// Below the heap's mapping threshold freed pixel memory comes back from the heap already
// mapped, which beats fresh huge pages; above it every buffer is a fresh mapping.
QImage newImage(int width, int height, QImage::Format format) {
    const qsizetype bytes =
        qsizetype{width} * height * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    return bytes >= kMappedBytes ? newPixelImage(width, height, format)
                                 : QImage(width, height, format);
}

// Decodes the pixels of a parsed header; pixels are the bytes from the start of the pixel data
// to the end of what is present.
Result build(const DibParse& parse, ByteSpan pixels, const ImageLimits& limits,
             const DibReader::Options& options) {
    const DibReader::Header h = frameOf(parse.header, options);
    // Every output pixel takes at most four bytes.
    if (!limits.fits(h.width, h.height, 4))
        return failed({DecodeKind::OutOfMemory, "too many pixels"});
    const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    const bool indexed = h.bitCount <= 8;
    // 24-bit pictures stay 24-bit, as decoded JPEGs are; icons need room for alpha.
    const QImage::Format format = options.iconImage
                                      ? (indexed ? QImage::Format_Indexed8 : QImage::Format_ARGB32)
                                  : indexed          ? QImage::Format_Indexed8
                                  : h.bitCount == 24 ? QImage::Format_RGB888
                                                     : QImage::Format_RGB32;
    Result result;
    result.header = h;
    result.image = newImage(width, height, format);
    if (result.image.isNull())
        return failed({DecodeKind::OutOfMemory, "the pixels cannot be allocated"});
    const QList<QRgb> palette = fullPalette(parse);
    if (indexed) result.image.setColorTable(palette);

    if (!options.iconImage) {
        // The bytes read are the smaller of the image size and what is present.
        const std::uint64_t imageSize =
            h.imageSize != 0 ? h.imageSize : dibRowBytes(h.width, h.bitCount) * h.height;
        pixels = pixels.first(
            static_cast<std::size_t>(std::min<std::uint64_t>(imageSize, pixels.size())));
    }
    const DibPixelJob job{h, palette, pixels, width, height, options.iconImage, options.stop};
    const bool whole = dibIsRle(h) ? dibDecodeRle(job, result.image)
                                   : dibDecodeUncompressed(job, result.image);
    if (!whole) {
        result.failure = {DecodeKind::Stopped, "asked to stop"};  // the image kept, see Result
        return result;
    }

    if (options.iconImage) {
        if (indexed) result.image = result.image.convertToFormat(QImage::Format_ARGB32);
        if (result.image.isNull())
            return failed({DecodeKind::OutOfMemory, "the pixels cannot be allocated"});
        applyIconMask(h, pixels, result.image);
    }
    return result;
}

ByteSpan from(ByteSpan bytes, std::uint64_t off) {
    return off <= bytes.size() ? bytes.subspan(static_cast<std::size_t>(off)) : ByteSpan{};
}

}  // namespace

DibReader::Result DibReader::decodePacked(ByteSpan dib, const ImageLimits& limits,
                                          const Options& options) {
    const DibParse parse = dibParseHeader(dib, kNoTableLimit, options.iconImage);
    if (parse.failure) return failed(parse.failure);
    return build(parse, from(dib, parse.header.tableEnd), limits, options);
}

namespace {
// The header and the pixels that decodeAt reads.
struct Located {
    DibParse parse;
    ByteSpan pixels;
};

Located locate(ByteSpan dib, std::uint64_t pixelOffset, bool iconImage) {
    DibParse parse = dibParseHeader(dib, pixelOffset, iconImage);
    if (parse.failure) return {std::move(parse), {}};
    // A palette picture's offset inside a colour table whose size the header states and the file
    // holds is wrong; inside a table of the assumed size (2^depth entries) it tells that the table
    // is shorter. Deeper pictures need no table, so there the offset is believed.
    const auto& h = parse.header;
    const bool statedTableFits = h.bitCount <= 8 && h.colorsUsed != 0 && h.tableEnd <= dib.size();
    const bool insideTable = pixelOffset < h.tableEnd;
    if (pixelOffset >= parse.masksEnd && pixelOffset <= dib.size() &&
        !(insideTable && statedTableFits))
        return {std::move(parse), from(dib, pixelOffset)};
    // An offset into the header or past the end: the pixels follow the colour table.
    DibParse packed = dibParseHeader(dib, kNoTableLimit, iconImage);
    const ByteSpan pixels = !packed.failure ? from(dib, packed.header.tableEnd) : ByteSpan{};
    return {std::move(packed), pixels};
}
}  // namespace

DibReader::Result DibReader::decodeAt(ByteSpan dib, std::uint64_t pixelOffset,
                                      const ImageLimits& limits, const Options& options) {
    const Located located = locate(dib, pixelOffset, options.iconImage);
    if (located.parse.failure) return failed(located.parse.failure);
    return build(located.parse, located.pixels, limits, options);
}

DibReader::Result DibReader::inspectAt(ByteSpan dib, std::uint64_t pixelOffset,
                                       const ImageLimits& limits) {
    const Located located = locate(dib, pixelOffset, false);
    if (located.parse.failure) return failed(located.parse.failure);
    const Header& h = located.parse.header;
    if (!limits.fits(h.width, h.height, 4))
        return failed({DecodeKind::OutOfMemory, "too many pixels"});
    Result result;
    result.header = h;
    return result;
}

DibReader::Result DibReader::decodeSplit(ByteSpan info, ByteSpan bits, const ImageLimits& limits,
                                         const Options& options) {
    const DibParse parse = dibParseHeader(info, kNoTableLimit, options.iconImage);
    if (parse.failure) return failed(parse.failure);
    return build(parse, bits, limits, options);
}

std::optional<DibReader::Header> DibReader::readHeader(ByteSpan info, DecodeFailure* failure) {
    const DibParse parse = dibParseHeader(info, kNoTableLimit, false);
    if (failure) *failure = parse.failure;
    if (parse.failure) return std::nullopt;
    return parse.header;
}

void DibReader::raise(const Result& result) {
    raiseDecodeFailure(result.failure, msg::kBitmapInvalid);
}
