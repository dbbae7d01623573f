// The fields in the order the format stores them: a braced list is read from left to right.

#include "pictures/DibHeaderVersions.h"

namespace {
CieXyz readCieXyz(LeReader& r) { return {.x = r.s32(), .y = r.s32(), .z = r.s32()}; }
}  // namespace

BitmapCoreHeader readCoreHeader(LeReader& r) {
    // Width and height are unsigned 16-bit here, so a core header can never ask for top-down rows
    // through a negative height.
    return {.size = r.u32(),
            .width = r.u16(),
            .height = r.u16(),
            .planes = r.u16(),
            .bitCount = r.u16()};
}

BitmapInfoHeader readInfoHeader(LeReader& r) {
    // The size field is read again, so r must stand at the header's very start, not after its
    // size.
    return {.size = r.u32(),
            .width = r.s32(),
            .height = r.s32(),
            .planes = r.u16(),
            .bitCount = r.u16(),
            .compression = r.u32(),
            .sizeImage = r.u32(),
            .xPelsPerMeter = r.s32(),
            .yPelsPerMeter = r.s32(),
            .clrUsed = r.u32(),
            .clrImportant = r.u32()};
}

BitmapColorMasks readColorMasks(LeReader& r) {
    // Carries on where readInfoHeader stopped, at byte 40, and ends at 56; for a 52-byte header
    // the caller's zero padding supplies alpha.
    return {.red = r.u32(), .green = r.u32(), .blue = r.u32(), .alpha = r.u32()};
}

BitmapV4Header readV4Header(LeReader& r) {
    // The nested readers share r, so their order fixes the offsets: 40 + 16 + 4 + 36 + 12 = 108
    // bytes.
    return {.info = readInfoHeader(r),
            .masks = readColorMasks(r),
            .csType = r.u32(),
            .endpoints = {readCieXyz(r), readCieXyz(r), readCieXyz(r)},
            .gammaRed = r.u32(),
            .gammaGreen = r.u32(),
            .gammaBlue = r.u32()};
}

BitmapV5Header readV5Header(LeReader& r) {
    return {.v4 = readV4Header(r),
            .intent = r.u32(),
            .profileData = r.u32(),
            .profileSize = r.u32(),
            .reserved = r.u32()};
}
