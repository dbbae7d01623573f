#pragma once
// Outlines as the rasteriser will see them, bounded by what can be seen: curves flattened only
// where they come near the visible area (a piece wholly outside is replaced by its chord, which
// leaves the fill inside unchanged, since both lie within the piece's control points), figures
// clipped to a guard rectangle before they are drawn, and the cost of rasterising them counted
// per device row, so that coordinates at the edge of the 32-bit range are fine to read and are
// never flattened or scanned at full size.

#include <QPainterPath>
#include <QPolygonF>
#include <optional>
#include <vector>

#include "pictures/metafile/PlayBudget.h"

struct Figure {
    QPolygonF points;
    bool closed = false;
};
using Figures = std::vector<Figure>;

// The path's subpaths as polygons; curve segments are charged to the budget. Nothing when the
// budget ran out on the way.
std::optional<Figures> flattenVisible(const QPainterPath& path, const QRectF& guard,
                                      PlayBudget& budget);

// Every figure as a fill (implicitly closed) clipped to box, with the path's fill rule.
QPainterPath clipFill(const Figures& figures, const QRectF& box, Qt::FillRule rule);
// The figures' lines cut to the pieces within box.
QPainterPath clipStroke(const Figures& figures, const QRectF& box);

struct RasterCost {
    std::int64_t edgeRows = 0;          // each edge times the visible rows it crosses
    std::int64_t crossingsSquared = 0;  // sum over rows of the edges crossing it, squared
    std::int64_t smoothing = 0;         // sum over rows of its cells times the cells of the row
};
// The rows of visible that each edge covers, and the pixels it passes in them; a stroke of
// half width reach covers the rows of both its sides and of its joins, reach further up and
// down.
RasterCost measureRaster(const Figures& figures, const QRectF& visible, double reach, bool stroke);
