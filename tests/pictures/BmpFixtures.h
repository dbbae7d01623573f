#pragma once
// Tiny bitmaps and icons built byte by byte, so each test shows exactly what the file holds.

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pictures/TGraphic.h"

namespace fixtures {

inline void put8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
inline void put16(Bytes& b, std::uint32_t v) {
    put8(b, v);
    put8(b, v >> 8);
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}
inline void append(Bytes& b, std::initializer_list<std::uint8_t> bytes) {
    b.insert(b.end(), bytes);
}
inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
// The first n bytes of b.
inline Bytes prefix(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); }

// A one-colour PNG file, as Qt writes it.
inline Bytes pngBytes(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

struct Info {
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t headerSize = 40;
};

// A 40-byte (or longer, zero-padded) information header.
inline Bytes infoHeader(const Info& i) {
    Bytes b;
    put32(b, i.headerSize);
    put32(b, static_cast<std::uint32_t>(i.width));
    put32(b, static_cast<std::uint32_t>(i.height));
    put16(b, i.planes);
    put16(b, i.bitCount);
    put32(b, i.compression);
    put32(b, i.imageSize);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, i.colorsUsed);
    put32(b, 0);  // colours important
    b.resize(std::max<std::size_t>(b.size(), i.headerSize), 0);
    return b;
}

// The 12-byte core header: 16-bit width and height, 3-byte colour entries.
inline Bytes coreHeader(std::uint16_t width, std::uint16_t height, std::uint16_t bitCount) {
    Bytes b;
    put32(b, 12);
    put16(b, width);
    put16(b, height);
    put16(b, 1);
    put16(b, bitCount);
    return b;
}

// Colour-table entries blue, green, red, reserved.
inline Bytes palette(std::initializer_list<QRgb> colours, int entrySize = 4) {
    Bytes b;
    for (QRgb c : colours) {
        append(b, {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qRed(c))});
        if (entrySize == 4) put8(b, 0);
    }
    return b;
}

// A bitmap file: "BM", file size, reserved, pixel offset (default: right after the table).
inline Bytes bmpFile(const Bytes& headerAndTable, const Bytes& pixels, std::int64_t offset = -1) {
    Bytes b = {'B', 'M'};
    const std::uint32_t off =
        offset < 0 ? static_cast<std::uint32_t>(14 + headerAndTable.size()) : offset;
    put32(b, static_cast<std::uint32_t>(14 + headerAndTable.size() + pixels.size()));
    put32(b, 0);
    put32(b, off);
    append(b, headerAndTable);
    append(b, pixels);
    return b;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) append(b, p);
    return b;
}

// An icon file with one directory entry per image (images stored in the order given).
struct IconImage {
    int width, height, bitCount;
    Bytes data;
};
inline Bytes iconFile(const std::vector<IconImage>& images, std::uint16_t type = 1) {
    Bytes b;
    put16(b, 0);
    put16(b, type);
    put16(b, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& i : images) {
        put8(b, i.width & 0xFF);
        put8(b, i.height & 0xFF);
        put8(b, 0);  // colours
        put8(b, 0);
        put16(b, 1);
        put16(b, i.bitCount);
        put32(b, static_cast<std::uint32_t>(i.data.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(i.data.size());
    }
    for (const IconImage& i : images) append(b, i.data);
    return b;
}

// A 24-bit icon image of one colour with an AND mask (rows bottom-up, 1 = transparent).
inline Bytes solidIconImage(int size, QRgb colour,
                            const std::vector<std::uint32_t>& maskRows = {}) {
    Bytes b = infoHeader({.width = size, .height = 2 * size, .bitCount = 24});
    const int rowBytes = (size * 3 + 3) / 4 * 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            append(b, {static_cast<std::uint8_t>(qBlue(colour)),
                       static_cast<std::uint8_t>(qGreen(colour)),
                       static_cast<std::uint8_t>(qRed(colour))});
        b.resize(b.size() + rowBytes - size * 3, 0);
    }
    const int maskBytes = (size + 31) / 32 * 4;
    for (int y = 0; y < size; ++y) {
        const std::uint32_t row = y < static_cast<int>(maskRows.size()) ? maskRows[y] : 0;
        for (int i = 0; i < maskBytes; ++i) put8(b, i < 4 ? (row >> (24 - 8 * i)) & 0xFF : 0);
    }
    return b;
}

}  // namespace fixtures
