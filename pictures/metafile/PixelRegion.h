#pragma once
// Regions as the system keeps them: rectangles combined at whole output pixels in time linear
// in their count (a tree of unions), never as outlines united and simplified afterwards, which
// grows with the square of the rectangles.

#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <vector>

#include "pictures/metafile/PlayBudget.h"

// Regions of no more rectangles than this keep their exact edges.
inline constexpr std::size_t kExactRegionRects = 16;
// The most rectangles a region's outline is made of; a region of more is refused as if it
// could not be paid for.
inline constexpr int kMaxOutlineRects = 65536;

// The rectangles mapped to output coordinates (the mapping scales and moves only) as one
// outline of disjoint rectangles. Of a region of many, only what lies in view is kept: pieces
// are cut to it before they are combined (columns of a staircase off screen would otherwise
// unite into millions of rectangles), and the most rectangles the union can give is paid for
// before it is built. Empty when the budget cannot pay, or the union holds more than
// kMaxOutlineRects.
QPainterPath regionOutline(const std::vector<QRectF>& rects, const QTransform& toOutput,
                           const QRectF& view, PlayBudget& budget);

// Any outline at whole pixels, and back.
QRegion toPixelRegion(const QPainterPath& outline);
QPainterPath fromPixelRegion(const QRegion& region);
