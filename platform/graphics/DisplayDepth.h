#pragma once
// Bits per pixel of the primary display (bits per pixel x colour planes), read afresh at every
// call; tests may pin it.

#include <optional>

int DisplayBitsPerPixel();
void SetDisplayBitsPerPixelOverride(std::optional<int> bits);
