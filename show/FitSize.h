#pragma once
// The shrink-to-screen fit as a plain function of the picture and screen sizes, so that tools
// can fit a picture exactly as the show does.

#include <QSize>
#include <cstdint>

struct FittedSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). Raises EInvalidOp when the value does not
// fit 32 bits.
std::int32_t roundHalfEven(double value);

// Keeps a picture that fits; otherwise fits the height first, then, if still too wide, the
// width, recomputing the other side from the ratio height / width. A width of 0 raises
// EZeroDivide, or EInvalidOp when the height is 0 too.
FittedSize fitToScreen(std::int32_t width, std::int32_t height, QSize screen);
