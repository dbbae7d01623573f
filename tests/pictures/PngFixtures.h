/*
 * Builds complete PNG files in memory for a given layout. The rows are generated first, deflated
 * as one zlib stream and then cut into chunks between the header and the end chunk. The layout is
 * not checked, so the caller must pass a colour type and bit depth that PNG allows.
 */
#pragma once
// PNG streams written chunk by chunk from their filtered rows, with whatever compressed data
// follows the rows in the same stream.

#include <zlib.h>

#include <cstdint>
#include <string>

#include "pictures/TGraphic.h"

namespace fixtures {

inline void putBigEndian32(Bytes& b, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}

inline Bytes pngChunk(const std::string& type, const Bytes& data) {
    Bytes b;
    putBigEndian32(b, std::uint32_t(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    b.insert(b.end(), typed.begin(), typed.end());
    // The checksum covers the type and the data but not the length, which counts the data alone.
    putBigEndian32(b, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    return b;
}

struct PngLayout {
    std::uint32_t width, height;
    std::uint8_t bitDepth = 8, colourType = 6, interlace = 0;
};

// Filter byte 0 and a pattern of pixel bytes for every row of every pass.
inline Bytes pngRows(const PngLayout& layout) {
    // Samples per pixel, indexed by colour type. The zeros stand at 1 and 5, which PNG does not
    // define, and a type above 6 would read past the end.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint64_t bits = std::uint64_t(channels[layout.colourType]) * layout.bitDepth;
    struct Pass {
        int x, y, dx, dy;
    };
    const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass whole = {0, 0, 1, 1};
    Bytes rows;
    for (int p = 0; p < (layout.interlace ? 7 : 1); ++p) {
        const Pass pass = layout.interlace ? adam7[p] : whole;
        const auto span = [](std::uint32_t size, int start, int step) {
            // Rounds up the pixels a pass takes from one side. With start 4 and step 8, a width of
            // 6 gives (6 - 4 + 7) / 8 = 1. A width of 4 gives 0, and the comparison keeps the
            // unsigned subtraction from wrapping.
            return size > std::uint32_t(start) ? (size - start + step - 1) / step : 0;
        };
        const std::uint32_t w = span(layout.width, pass.x, pass.dx);
        const std::uint32_t h = span(layout.height, pass.y, pass.dy);
        // A pass without columns has no rows at all, not even their filter bytes.
        for (std::uint32_t y = 0; y < h && w > 0; ++y) {
            rows.push_back(0);
            for (std::uint64_t i = 0; i < (w * bits + 7) / 8; ++i)
                rows.push_back(std::uint8_t(i * 37 + y * 11 + p * 5));
        }
    }
    return rows;
}

// The rows compressed, then trailingZeros more bytes of zeros in the same stream, which ends
// properly; in image data chunks of at most 64 KB.
inline Bytes pngStream(const PngLayout& layout, std::uint64_t trailingZeros = 0) {
    const Bytes rows = pngRows(layout);
    z_stream z{};
    deflateInit(&z, 9);
    Bytes compressed;
    Bytes out(1 << 16);
    const auto pump = [&](const std::uint8_t* in, std::size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = uInt(size);
        // A full output buffer may mean that more is waiting, so deflate runs again until it
        // leaves room; by then it has taken all the input.
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    pump(rows.data(), rows.size(), Z_NO_FLUSH);
    // One block serves for all the zeros, so a huge tail needs little memory here and each size
    // fits uInt.
    const Bytes zeros(1 << 20);
    for (std::uint64_t left = trailingZeros; left > 0;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, zeros.size()));
        pump(zeros.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    // Deflate may still hold data back; finishing writes it out with the end of the stream.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBigEndian32(header, layout.width);
    putBigEndian32(header, layout.height);
    header.insert(header.end(), {layout.bitDepth, layout.colourType, 0, 0, layout.interlace});
    const auto add = [&](const Bytes& more) { png.insert(png.end(), more.begin(), more.end()); };
    add(pngChunk("IHDR", header));
    // Indexed pictures need a palette before their image data. It has an entry for every value the
    // depth allows, 16 for 4 bits, so no pixel byte points outside it.
    if (layout.colourType == 3)
        add(pngChunk("PLTE", Bytes(3 * std::min(256, 1 << layout.bitDepth), 0x80)));
    for (std::size_t at = 0; at < compressed.size(); at += 1 << 16)
        add(pngChunk("IDAT", Bytes(compressed.begin() + at,
                                   compressed.begin() + std::min(compressed.size(), at + (1 << 16)))));
    add(pngChunk("IEND", {}));
    return png;
}

}  // namespace fixtures
