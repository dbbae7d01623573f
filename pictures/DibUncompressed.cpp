// Uncompressed bitmap rows. Rows that the data does not reach decode as zero bytes, and a row
// cut in the middle is completed with zeros, as the bitmap file rules ask.

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "pictures/DibChannel.h"
#include "pictures/DibPixels.h"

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

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per 16-byte load and store: the shuffle swaps blue and red in the first 12 bytes and
// keeps the last four, which the next store rewrites. Stops while 16 bytes still fit in the row,
// so nothing is read or written past it; returns the pixels done, the caller does the rest.
__attribute__((target("ssse3"))) int row24Ssse3(const std::uint8_t* src, uchar* dst, int width) {
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    int x = 0;
    for (; x + 6 <= width; x += 4, src += 12, dst += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(v, swap));
    }
    return x;
}
#endif

// Blue, green, red bytes to red, green, blue (RGB888).
void row24(const std::uint8_t* src, uchar* dst, int width, const void*) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    if (hasSsse3) x = row24Ssse3(src, dst, width);
#endif
    for (src += 3 * x, dst += 3 * x; x < width; ++x, src += 3, dst += 3) {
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

// Rows of a picture far larger than the cache are written with non-temporal stores, which spare
// the read of each destination line into the cache that an ordinary store costs.
constexpr std::uint64_t kStreamingBytes = std::uint64_t{8} << 20;

void copyRow(uchar* dst, const std::uint8_t* src, std::size_t n, bool streaming) {
#ifdef __SSE2__
    if (streaming) {
        const std::size_t head =
            std::min<std::size_t>(n, -reinterpret_cast<std::uintptr_t>(dst) & 15);
        std::memcpy(dst, src, head);
        std::size_t i = head;
        for (; i + 16 <= n; i += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        std::memcpy(dst + i, src + i, n - i);
        return;
    }
#endif
    std::memcpy(dst, src, n);
}

struct IndexedState {
    int bits;
    bool streaming;
};

void rowIndexed(const std::uint8_t* src, uchar* dst, int width, const void* state) {
    const auto& s = *static_cast<const IndexedState*>(state);
    if (s.bits == 8)
        copyRow(dst, src, static_cast<std::size_t>(width), s.streaming);
    else
        indexedRow(src, dst, width, s.bits);
}

}  // namespace

bool dibDecodeUncompressed(const DibPixelJob& job, QImage& out) {
    const auto& h = job.header;
    const bool streaming = static_cast<std::uint64_t>(out.sizeInBytes()) >= kStreamingBytes;
    IndexedState indexed{h.bitCount, streaming};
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

    const std::uint64_t rowBytes = dibRowBytes(job.width, h.bitCount);
    const std::uint64_t available = job.pixels.size();
    std::vector<std::uint8_t> partial;
    const uchar* zeroRow = nullptr;  // the decoded form of a row of zero bytes, made once
    const auto lineBytes = static_cast<std::size_t>(out.bytesPerLine());
    const int rowsPerStopCheck =
        int(std::max<std::uint64_t>(1, kDibBytesPerStopCheck / std::max<std::size_t>(1, lineBytes)));
    bool whole = true;
    for (int y = 0; y < job.height; ++y) {
        if (y % rowsPerStopCheck == rowsPerStopCheck - 1 && dibAsked(job)) {
            whole = false;
            break;
        }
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
#ifdef __SSE2__
    if (streaming) _mm_sfence();  // the streamed rows are seen before the picture is used
#endif
    return whole;
}
