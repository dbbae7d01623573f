#pragma once
// One record of the limits every picture decoder checks before it allocates, so that a crafted
// header can never ask for more memory than a real picture would need.

#include <cstdint>

struct ImageLimits {
    std::int64_t maxFileBytes;   // a picture file read whole into memory
    std::int64_t maxSide;        // width or height in pixels
    std::int64_t maxPixels;      // width x height
    std::int64_t maxAllocation;  // one buffer of decoded pixels, in bytes
};

inline constexpr ImageLimits kImageLimits{
    std::int64_t(1) << 30,  // 1 GiB
    65535,
    std::int64_t(1) << 28,  // 268 megapixels
    std::int64_t(1) << 30,
};

// True when a width x height picture of bytesPerPixel fits the limits (sizes in 64 bits).
inline bool FitsImageLimits(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel) {
    if (width < 0 || height < 0 || bytesPerPixel < 0) return false;
    if (width > kImageLimits.maxSide || height > kImageLimits.maxSide) return false;
    const std::int64_t pixels = width * height;
    return pixels <= kImageLimits.maxPixels && pixels * bytesPerPixel <= kImageLimits.maxAllocation;
}
