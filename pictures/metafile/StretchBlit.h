#pragma once
// A blit's source fitted to a destination of another size as the system's stretch modes fit it,
// on whole destination pixels. Enlarging copies whole source pixels; shrinking combines the
// source pixels that fall on one destination pixel: black on white ANDs them (dark wins), white
// on black ORs them (light wins), colour on colour keeps one and deletes the rest. Halftone
// smooths, which is the painter's own resampling and not built here.

#include <QImage>
#include <QRect>

#include "pictures/GdiNames.h"

struct StretchedPart {
    QRectF source;                          // in image pixels; a negative extent mirrors that axis
    QSize size;                             // the whole destination, in pixels (positive)
    bool mirrorX = false, mirrorY = false;  // the destination runs right to left, bottom to top
    QRect part;  // the destination pixels to build, from the destination's top-left corner
};

// The part of the destination, as 32-bit pixels with alpha: opaque where the source lies on the
// bitmap, transparent where it lies beyond it. Null when the part is empty or the memory is not
// there. mode: a StretchMode other than HALFTONE.
QImage stretchBlit(const QImage& image, const StretchedPart& blit, int mode);
