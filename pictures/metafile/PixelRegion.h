#pragma once
// Regions as the system keeps them: rectangles combined at whole output pixels in time linear
// in their count (a tree of unions), never as outlines united and simplified afterwards, which
// grows with the square of the rectangles.

#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <vector>

// Regions of no more rectangles than this keep their exact edges.
inline constexpr std::size_t kExactRegionRects = 16;

// The rectangles mapped to output coordinates (the mapping scales and moves only) as one
// outline of disjoint rectangles.
QPainterPath regionOutline(const std::vector<QRectF>& rects, const QTransform& toOutput);

// Any outline at whole pixels, and back.
QRegion toPixelRegion(const QPainterPath& outline);
QPainterPath fromPixelRegion(const QRegion& region);
