#pragma once
// Fitting a slide to the screen and putting it there: the shrink-to-screen fit as a plain
// function of the picture and screen sizes (so that tools fit a picture exactly as the show
// does), TfrmSelector::FitToScreen on top of it, and the two placements of Image1: centred at
// natural size (cropped when larger), or shrunk into the screen with FitToScreen's size.

#include <QSize>
#include <cstdint>

class TfrmSelector;
class TImage;
class TPicture;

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

void placeAtNaturalSize(TImage& image);
void placeShrunkToScreen(TfrmSelector& selector, TImage& image);

// The size the placement would give the picture now, so that it can be prepared for it; empty
// when the placement would fail (no width to fit by).
QSize placedSize(const TPicture& picture, bool shrinkToScreen);
