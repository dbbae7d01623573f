// Reading and validating the header, colour masks and colour table of a bitmap.

#include "pictures/DibHeader.h"

#include <algorithm>
#include <array>

#include "pictures/DibHeaderVersions.h"
#include "pictures/GdiNames.h"
#include "pictures/LeReader.h"

namespace {

constexpr std::uint32_t kCoreHeaderSize = sizeof(BitmapCoreHeader);
constexpr std::uint32_t kSmallestInfoHeader = 16;  // width, height, planes, depth
constexpr std::uint32_t kV2HeaderSize = 52;        // red, green and blue masks inside the header
constexpr std::uint32_t kV3HeaderSize = 56;        // and the alpha mask
constexpr std::uint64_t kMaxColorEntries = 256;

DibParse fail(DecodeKind kind, std::string reason) {
    DibParse parse;
    parse.failure = {kind, std::move(reason)};
    return parse;
}

void takeCore(const BitmapCoreHeader& core, DibReader::Header& h, std::int32_t& signedHeight) {
    h.width = core.width;
    signedHeight = core.height;
    h.planes = core.planes;
    h.bitCount = core.bitCount;
    h.colorEntrySize = 3;
}

void takeInfo(const BitmapInfoHeader& info, DibReader::Header& h, std::int32_t& signedHeight) {
    h.width = info.width;
    signedHeight = info.height;
    h.planes = info.planes;
    h.bitCount = info.bitCount;
    h.compression = info.compression;
    h.imageSize = info.sizeImage;
    h.colorsUsed = info.clrUsed;
}

void takeMasks(const BitmapColorMasks& masks, DibReader::Header& h) {
    h.masks[0] = masks.red, h.masks[1] = masks.green, h.masks[2] = masks.blue;
    h.masks[3] = masks.alpha;
}

// Reads the header of h.headerSize bytes by its version. It is read from a copy of its whole
// fields padded with zeros, so that a field that the header's end leaves out or cuts through
// reads as zero. An info header holds masks only from kV2HeaderSize on.
void readHeaderVersion(ByteSpan header, DibReader::Header& h, std::int32_t& signedHeight) {
    std::array<std::uint8_t, sizeof(BitmapV5Header)> padded{};
    std::copy_n(header.begin(), std::min(header.size(), padded.size()) / 4 * 4, padded.begin());
    LeReader r(padded);
    if (h.headerSize == kCoreHeaderSize) {
        takeCore(readCoreHeader(r), h, signedHeight);
    } else if (h.headerSize >= sizeof(BitmapV5Header)) {
        const BitmapV5Header v5 = readV5Header(r);
        takeInfo(v5.v4.info, h, signedHeight);
        takeMasks(v5.v4.masks, h);
    } else if (h.headerSize >= sizeof(BitmapV4Header)) {
        const BitmapV4Header v4 = readV4Header(r);
        takeInfo(v4.info, h, signedHeight);
        takeMasks(v4.masks, h);
    } else {
        takeInfo(readInfoHeader(r), h, signedHeight);
        if (h.headerSize >= kV2HeaderSize) takeMasks(readColorMasks(r), h);
    }
}

const char* checkDepthAndCompression(const DibReader::Header& h) {
    switch (h.compression) {
        case BI_RGB:
            if (h.bitCount == 1 || h.bitCount == 2 || h.bitCount == 4 || h.bitCount == 8 ||
                h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32)
                return nullptr;
            return "unsupported bits per pixel";
        case BI_RLE8:
            return h.bitCount == 8 ? nullptr : "RLE8 needs 8 bits per pixel";
        case BI_RLE4:
            return h.bitCount == 4 ? nullptr : "RLE4 needs 4 bits per pixel";
        case BI_BITFIELDS:
        case BI_ALPHABITFIELDS:
            return h.bitCount == 16 || h.bitCount == 32 ? nullptr
                                                        : "bit fields need 16 or 32 bits per pixel";
        default:
            return "unsupported compression";
    }
}

void setDefaultMasks(DibReader::Header& h) {
    if (h.compression != BI_RGB) return;
    if (h.bitCount == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F, h.masks[3] = 0;
    } else if (h.bitCount == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF, h.masks[3] = 0xFF000000;
    }
}

}  // namespace

bool dibIsRle(const DibReader::Header& h) {
    return h.compression == BI_RLE8 || h.compression == BI_RLE4;
}

DibParse dibParseHeader(ByteSpan info, std::uint64_t tableLimit, bool iconImage) {
    using F = DecodeKind;
    LeReader r(info);
    DibParse parse;
    DibReader::Header& h = parse.header;
    h.headerSize = r.u32();
    if (r.failed()) return fail(F::StreamRead, "the bitmap header is cut off");

    if (h.headerSize != kCoreHeaderSize && h.headerSize < kSmallestInfoHeader)
        return fail(F::Invalid, "header too small");
    if (h.headerSize > r.size()) return fail(F::StreamRead, "the bitmap header is cut off");
    std::int32_t signedHeight = 0;
    readHeaderVersion(info.first(h.headerSize), h, signedHeight);
    if (h.planes != 1) return fail(F::Invalid, "colour planes not 1");

    r.seek(h.headerSize);
    const bool bitFields = (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) &&
                           (h.bitCount == 16 || h.bitCount == 32);
    if (bitFields && h.headerSize < kV2HeaderSize) {
        const int count = h.compression == BI_ALPHABITFIELDS ? 4 : 3;
        for (int i = 0; i < count; ++i) h.masks[i] = r.u32();
        if (r.failed()) return fail(F::StreamRead, "the colour masks are cut off");
    }
    setDefaultMasks(h);
    if (h.compression == BI_BITFIELDS && h.headerSize < kV3HeaderSize) h.masks[3] = 0;

    const std::uint64_t tableStart = r.offset();
    parse.masksEnd = tableStart;
    h.colorCount = h.colorsUsed != 0 && h.headerSize != kCoreHeaderSize ? h.colorsUsed
                   : h.bitCount <= 8 ? std::uint64_t{1} << h.bitCount
                                     : 0;
    h.tableEnd = tableStart + h.colorCount * h.colorEntrySize;

    // At most 256 entries are read; a larger table is skipped over. A table that reaches past
    // tableLimit (where the pixels are known to start) is cut there.
    std::uint64_t entries = std::min(h.colorCount, kMaxColorEntries);
    if (tableLimit >= tableStart && tableLimit - tableStart < entries * h.colorEntrySize)
        entries = (tableLimit - tableStart) / h.colorEntrySize;
    parse.palette.reserve(static_cast<qsizetype>(entries));
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint8_t b = r.u8(), g = r.u8(), red = r.u8();
        if (h.colorEntrySize == 4) r.u8();
        parse.palette.push_back(qRgb(red, g, b));
    }
    if (r.failed()) return fail(F::StreamRead, "the colour table is cut off");

    // The bitmap is built from what was read: anything it cannot be built from is not valid.
    if (const char* why = checkDepthAndCompression(h)) return fail(F::Invalid, why);
    h.topDown = signedHeight < 0;
    h.height = signedHeight < 0 ? -std::int64_t{signedHeight} : signedHeight;
    if (iconImage) h.height /= 2;  // the colour rows; the AND mask rows follow them
    if (h.width <= 0 || h.height <= 0) return fail(F::Invalid, "width or height not positive");
    if (h.topDown && dibIsRle(h)) return fail(F::Invalid, "compressed bitmaps cannot be top-down");
    return parse;
}
