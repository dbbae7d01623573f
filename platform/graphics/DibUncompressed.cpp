// Uncompressed bitmap rows. Rows that the data does not reach decode as zero bytes, and a row
// cut in the middle is completed with zeros, as the bitmap file rules ask.

#include <bit>
#include <cstring>
#include <vector>

#include "platform/graphics/DibChannel.h"
#include "platform/graphics/DibPixels.h"

namespace {

using RowFunction = void (*)(const std::uint8_t* src, uchar* dst, int width, const void* state);

void indexedRow(const std::uint8_t* src, uchar* dst, int width, int bits) {
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = static_cast<uchar>((src[x / perByte] >> shift) & mask);
    }
}

struct MaskedState {
    DibChannel red, green, blue, alpha;
    bool keepAlpha = false;
    std::vector<QRgb> lookup;  // 16 bits: every pixel value, precomputed

    QRgb convert(std::uint32_t pixel) const {
        const int a = keepAlpha && alpha.present() ? alpha(pixel) : 0xFF;
        return qRgba(red(pixel), green(pixel), blue(pixel), a);
    }
};

void row16(const std::uint8_t* src, uchar* dst, int width, const void* state) {
    const auto& lookup = static_cast<const MaskedState*>(state)->lookup;
    auto* out = reinterpret_cast<QRgb*>(dst);
    for (int x = 0; x < width; ++x) out[x] = lookup[src[2 * x] | (src[2 * x + 1] << 8)];
}

// Blue, green, red bytes to red, green, blue (RGB888): four pixels (three words) at a time.
void row24(const std::uint8_t* src, uchar* dst, int width, const void*) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= width; x += 4, src += 12, dst += 12) {
            std::uint32_t w0, w1, w2;  // b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
            std::memcpy(&w0, src, 4);
            std::memcpy(&w1, src + 4, 4);
            std::memcpy(&w2, src + 8, 4);
            const std::uint32_t o0 = (w0 >> 16 & 0xFF) | (w0 & 0xFF00) | (w0 << 16 & 0xFF0000) |
                                     (w1 << 16 & 0xFF000000u);  // r0 g0 b0 r1
            const std::uint32_t o1 = (w0 >> 24 << 8) | (w1 & 0xFF) | (w2 << 16 & 0xFF0000) |
                                     (w1 & 0xFF000000u);  // g1 b1 r2 g2
            const std::uint32_t o2 = (w1 >> 16 & 0xFF) | (w2 >> 16 & 0xFF00) | (w2 & 0xFF0000) |
                                     (w2 << 16 & 0xFF000000u);  // b2 r3 g3 b3
            std::memcpy(dst, &o0, 4);
            std::memcpy(dst + 4, &o1, 4);
            std::memcpy(dst + 8, &o2, 4);
        }
    }
    for (; x < width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

// 24 bits to 32 (icons, which need room for alpha).
void row24To32(const std::uint8_t* src, uchar* dst, int width, const void*) {
    auto* out = reinterpret_cast<QRgb*>(dst);
    for (int x = 0; x < width; ++x, src += 3)
        out[x] = 0xFF000000u | (QRgb{src[2]} << 16) | (QRgb{src[1]} << 8) | src[0];
}

// The usual 32-bit layout (blue, green, red, unused bytes): a copy with the top byte forced.
void row32Plain(const std::uint8_t* src, uchar* dst, int width, const void*) {
    auto* out = reinterpret_cast<QRgb*>(dst);
    for (int x = 0; x < width; ++x, src += 4)
        out[x] = 0xFF000000u | (QRgb{src[2]} << 16) | (QRgb{src[1]} << 8) | src[0];
}

void row32Masked(const std::uint8_t* src, uchar* dst, int width, const void* state) {
    const auto& s = *static_cast<const MaskedState*>(state);
    auto* out = reinterpret_cast<QRgb*>(dst);
    for (int x = 0; x < width; ++x, src += 4) {
        const std::uint32_t pixel =
            src[0] | (src[1] << 8) | (src[2] << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
        out[x] = s.convert(pixel);
    }
}

struct IndexedState {
    int bits;
};

void rowIndexed(const std::uint8_t* src, uchar* dst, int width, const void* state) {
    const int bits = static_cast<const IndexedState*>(state)->bits;
    if (bits == 8)
        std::memcpy(dst, src, static_cast<std::size_t>(width));
    else
        indexedRow(src, dst, width, bits);
}

}  // namespace

void DibDecodeUncompressed(const DibPixelJob& job, QImage& out) {
    const auto& h = job.header;
    IndexedState indexed{h.bitCount};
    MaskedState masked{DibChannel(h.masks[0]), DibChannel(h.masks[1]), DibChannel(h.masks[2]),
                       DibChannel(h.masks[3]), job.keepAlpha,          {}};
    RowFunction decodeRow = rowIndexed;
    const void* state = &indexed;
    if (h.bitCount == 16) {
        masked.lookup.resize(0x10000);
        for (std::uint32_t v = 0; v < 0x10000; ++v) masked.lookup[v] = masked.convert(v);
        decodeRow = row16;
        state = &masked;
    } else if (h.bitCount == 24) {
        decodeRow = out.format() == QImage::Format_RGB888 ? row24 : row24To32;
    } else if (h.bitCount == 32) {
        const bool plain = h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF &&
                           !(job.keepAlpha && h.masks[3] != 0);
        decodeRow = plain ? row32Plain : row32Masked;
        state = &masked;
    }

    const std::uint64_t rowBytes = DibRowBytes(job.width, h.bitCount);
    const std::uint64_t available = job.pixels.size();
    std::vector<std::uint8_t> partial;
    const uchar* zeroRow = nullptr;  // the decoded form of a row of zero bytes, made once
    const auto lineBytes = static_cast<std::size_t>(out.bytesPerLine());
    for (int y = 0; y < job.height; ++y) {
        uchar* dst = out.scanLine(h.topDown ? y : job.height - 1 - y);
        const std::uint64_t off = static_cast<std::uint64_t>(y) * rowBytes;
        if (off <= available && rowBytes <= available - off) {
            decodeRow(job.pixels.data() + off, dst, job.width, state);
        } else if (zeroRow) {
            std::memcpy(dst, zeroRow, lineBytes);
        } else {
            partial.assign(rowBytes, 0);
            if (off < available)
                std::memcpy(partial.data(), job.pixels.data() + off, available - off);
            decodeRow(partial.data(), dst, job.width, state);
            if (off >= available) zeroRow = dst;
        }
    }
}
