#pragma once
// The limits every picture decoder is given and checks before it allocates or loops, so that a
// crafted header can never ask for more memory or work than a real picture would need. Picture
// files use kImageLimits; pictures held inside other pictures pass tighter ones of their own.

#include <cstdint>

struct ImageLimits {
    std::int64_t maxFileBytes;   // a picture file read whole into memory
    std::int64_t maxSide;        // width or height in pixels
    std::int64_t maxPixels;      // width x height
    std::int64_t maxAllocation;  // one buffer of decoded pixels
    // Scans of a progressive JPEG: each one is a pass over the whole picture. Real files have
    // about ten; the most finely split encoder scripts stay well below a hundred.
    int maxScans = 100;
    // What a decoder may use beside the picture it makes (a multi-scan JPEG's coefficients):
    // with the program's own few tens of megabytes, a picture never costs more than 256 MB
    // beyond its pixels.
    std::int64_t maxWorkingMemory = std::int64_t(224) << 20;
    // Coefficient blocks a multi-scan JPEG may read over all its scans, per block of the
    // picture (real files read each block five to seven times, arithmetic-coded ones count
    // three times that), and in all whatever the size.
    int maxScanPassesPerBlock = 24;
    std::int64_t minScanWork = std::int64_t(1) << 20;

    // True when a width x height picture of bytesPerPixel fits (sizes in 64 bits).
    constexpr bool fits(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel) const {
        if (width < 0 || height < 0 || bytesPerPixel < 0) return false;
        if (width > maxSide || height > maxSide) return false;
        const std::int64_t pixels = width * height;  // both at most maxSide: no overflow
        return pixels <= maxPixels && pixels * bytesPerPixel <= maxAllocation;
    }
};

inline constexpr ImageLimits kImageLimits{
    std::int64_t(1) << 30,  // 1 GiB
    65535,
    std::int64_t(1) << 28,  // 268 megapixels
    std::int64_t(1) << 30,
};
