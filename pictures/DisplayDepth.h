#pragma once
// What a picture needs to know of the display it is shown on: depth, resolution and size. The
// picture's owner reads them on the user-interface thread and hands them in, so that pictures
// never ask the screen and can do their work on any thread.

#include <cstdint>
#include <optional>

struct DisplayMetrics {
    double dpiX = 96, dpiY = 96;
    std::int32_t pixelsX = 1024, pixelsY = 768;
    std::int32_t millimetresX = 271, millimetresY = 203;
    int bitsPerPixel = 32;
};

// The primary display now (the defaults above without a screen). User-interface thread only.
DisplayMetrics currentDisplayMetrics();

// Bits per pixel of the primary display (bits per pixel x colour planes), read afresh at every
// call; tests may pin it. User-interface thread only.
int displayBitsPerPixel();
void setDisplayBitsPerPixelOverride(std::optional<int> bits);
