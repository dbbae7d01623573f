#include "pictures/PngChunks.h"

#include <cstring>

namespace {

constexpr std::size_t kSignatureSize = 8;
// Length, type and CRC around a chunk's data.
constexpr std::size_t kLengthSize = 4, kTypeSize = 4, kCrcSize = 4;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isDroppable(const std::uint8_t* type) {
    for (const char* name : {"tEXt", "zTXt", "iTXt", "iCCP"})
        if (std::memcmp(type, name, kTypeSize) == 0) return true;
    return false;
}

bool isImageData(const std::uint8_t* type) { return std::memcmp(type, "IDAT", kTypeSize) == 0; }

void append(QByteArray& out, ByteSpan bytes) {
    out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QByteArray PngChunks::forDecoding(ByteSpan png) {
    QByteArray out;
    if (png.size() < kSignatureSize) {
        append(out, png);
        return out;
    }
    out.reserve(static_cast<qsizetype>(png.size()));
    append(out, png.first(kSignatureSize));
    std::size_t at = kSignatureSize;
    while (png.size() - at >= kLengthSize + kTypeSize) {
        const std::uint8_t* chunk = png.data() + at;
        const std::uint64_t whole =
            std::uint64_t(kLengthSize + kTypeSize + kCrcSize) + bigEndian32(chunk);
        const bool fits = whole <= png.size() - at;
        if (!fits && !isImageData(chunk + kLengthSize)) return out;
        if (!fits) {
            append(out, png.subspan(at));
            return out;
        }
        if (!isDroppable(chunk + kLengthSize)) append(out, png.subspan(at, whole));
        at += whole;
    }
    append(out, png.subspan(at));
    return out;
}
