#pragma once
// The drawing rule shared by decoded pictures (JPEG, Windows bitmaps): the whole bitmap scaled to
// the rectangle, opaque. At natural size a plain copy. Otherwise whole rows and columns are kept
// or dropped (no averaging), except that a display of 8 or fewer bits per pixel showing a deeper
// bitmap averages (halftone).

#include <QImage>
#include <QRect>

class QPainter;

// bitmapBitsPerPixel: the bitmap's own depth (24 for a 24-bit bitmap held as a 32-bit QImage);
// 0 takes image.depth().
void stretchDrawBitmap(QPainter& canvas, const QRect& rect, const QImage& image,
                       int bitmapBitsPerPixel = 0);

// The whole bitmap scaled to size by keeping or dropping rows and columns, as opaque 32-bit
// pixels: what stretchDrawBitmap paints when it does not average. Null for formats it does not
// read directly, or without the memory.
QImage stretchedBitmap(const QImage& image, QSize size);

// Draws opaque 32-bit pixels (alpha all 0xff) at `at` as a plain copy of rows: labelled as the
// painter's own 32-bit format when it paints into an image, since a blend between two labels of
// the same pixels is slower and, for a picture this large, starts Qt's own pool of threads.
void drawOpaqueCopy(QPainter& canvas, const QPointF& at, const QImage& image);

// The part of target (in painter coordinates) that can reach the painter's device: inside the
// device and the clip, for a painter that at most translates.
QRect visiblePart(QPainter& canvas, const QRect& target);

// Whether the rule averages for this pair of depths.
bool stretchDrawAverages(int displayBitsPerPixel, int bitmapBitsPerPixel);
