#pragma once
// The versions of a bitmap's header as the format lays them out, and one reader for each. The
// size that opens every header tells its version: 12 the core header, 40 the info header (which
// writers also cut short, down to its first four fields, or extend with the colour masks), 108
// V4, 124 V5.

#include <cstdint>

#include "pictures/LeReader.h"

// BITMAPCOREHEADER
struct BitmapCoreHeader {
    std::uint32_t size;
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
};
static_assert(sizeof(BitmapCoreHeader) == 12);

// BITMAPINFOHEADER
struct BitmapInfoHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;  // negative for rows stored top-down
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t sizeImage;
    std::int32_t xPelsPerMeter;
    std::int32_t yPelsPerMeter;
    std::uint32_t clrUsed;
    std::uint32_t clrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// The colour masks of bit-field bitmaps, right after the info header's fields: inside the
// header from 52 bytes on (56 with the alpha mask), else after the header.
struct BitmapColorMasks {
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
    std::uint32_t alpha;
};
static_assert(sizeof(BitmapColorMasks) == 16);

// CIEXYZ and CIEXYZTRIPLE: the end points of a colour space, in 2.30 fixed point.
struct CieXyz {
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
};
static_assert(sizeof(CieXyz) == 12);

struct CieXyzTriple {
    CieXyz red;
    CieXyz green;
    CieXyz blue;
};
static_assert(sizeof(CieXyzTriple) == 36);

// BITMAPV4HEADER: the info header, its masks, and a colour space.
struct BitmapV4Header {
    BitmapInfoHeader info;
    BitmapColorMasks masks;
    std::uint32_t csType;
    CieXyzTriple endpoints;
    std::uint32_t gammaRed;
    std::uint32_t gammaGreen;
    std::uint32_t gammaBlue;
};
static_assert(sizeof(BitmapV4Header) == 108);

// BITMAPV5HEADER: V4, the rendering intent and where an ICC profile lies.
struct BitmapV5Header {
    BitmapV4Header v4;
    std::uint32_t intent;
    std::uint32_t profileData;
    std::uint32_t profileSize;
    std::uint32_t reserved;
};
static_assert(sizeof(BitmapV5Header) == 124);

// Each reads its version's fields from r on; r fails when they are not all there.
BitmapCoreHeader readCoreHeader(LeReader& r);
BitmapInfoHeader readInfoHeader(LeReader& r);
BitmapColorMasks readColorMasks(LeReader& r);
BitmapV4Header readV4Header(LeReader& r);
BitmapV5Header readV5Header(LeReader& r);
