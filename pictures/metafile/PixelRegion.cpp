#include "pictures/metafile/PixelRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// Pairwise, so that each rectangle takes part in a logarithmic number of unions.
QRegion combineAll(std::vector<QRegion> parts, bool exclusive) {
    if (parts.empty()) return {};
    while (parts.size() > 1) {
        std::size_t out = 0;
        // Results go to the front of the same vector; out never passes i, so no unread part is
        // overwritten. An odd last part moves up unchanged: 5 parts become 3, then 2, then 1.
        for (std::size_t i = 0; i < parts.size(); i += 2)
            parts[out++] = i + 1 < parts.size() ? (exclusive ? parts[i].xored(parts[i + 1])
                                                             : parts[i].united(parts[i + 1]))
                                                : parts[i];
        parts.resize(out);
    }
    return parts.front();
}

QRect pixelRect(const QRectF& r) {
    const QRectF n = r.normalized();
    const auto at = [](double v) { return int(std::clamp(std::round(v), -1e9, 1e9)); };
    // QRect's corner is inclusive, hence the -1: edges 2.4 and 5.6 round to 2 and 6, covering
    // columns 2 to 5. Rectangles sharing an edge thus neither overlap nor leave a gap.
    return QRect(QPoint(at(n.left()), at(n.top())), QPoint(at(n.right()) - 1, at(n.bottom()) - 1));
}

// A figure of four corners on the axes, as regions write them.
std::optional<QRectF> asRect(const QPolygonF& figure) {
    if (figure.size() != 5 || figure.front() != figure.back()) return std::nullopt;
    const QRectF b = figure.boundingRect();
    for (const QPointF& p : figure)
        if ((p.x() != b.left() && p.x() != b.right()) || (p.y() != b.top() && p.y() != b.bottom()))
            return std::nullopt;
    return b;
}

// The most rectangles a union of the pieces can hold: a band for each stretch of rows between
// the pieces' edges, in each band no more rectangles than the pieces over it, nor than half
// the width (disjoint rectangles on one row are a pixel apart at least).
std::int64_t unionBound(const std::vector<QRect>& pieces, int width) {
    std::vector<std::pair<int, int>> edges;  // row, change of the pieces over it
    edges.reserve(2 * pieces.size());
    for (const QRect& r : pieces) edges.insert(edges.end(), {{r.top(), 1}, {r.bottom() + 1, -1}});
    std::sort(edges.begin(), edges.end());
    const std::int64_t widest = width / 2 + 1;
    std::int64_t bound = 0, over = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        over += edges[i].second;
        if (i + 1 < edges.size() && edges[i + 1].first != edges[i].first)
            bound += std::min(over, widest);
    }
    return bound;
}

}  // namespace

QPainterPath regionOutline(const std::vector<QRectF>& rects, const QTransform& toOutput,
                           const QRectF& view, PlayBudget& budget) {
    QPainterPath path;
    if (rects.size() <= kExactRegionRects) {
        for (const QRectF& r : rects) path.addRect(toOutput.mapRect(r.normalized()));
        return rects.size() > 1 ? path.simplified() : path;
    }
    const QRect seen = pixelRect(view).adjusted(-1, -1, 1, 1);
    std::vector<QRect> pieces;
    pieces.reserve(rects.size());
    for (const QRectF& r : rects) {
        const QRect pixels = pixelRect(toOutput.mapRect(r)) & seen;
        if (!pixels.isEmpty()) pieces.push_back(pixels);
    }
    if (!budget.charge(unionBound(pieces, seen.width()) * PlayBudget::kRegionUnionRect))
        return path;
    std::vector<QRegion> parts(pieces.begin(), pieces.end());
    const QRegion region = combineAll(std::move(parts), false);
    // Its outline holds five elements a rectangle, each drawn as an outline: no picture's
    // region comes near kMaxOutlineRects, and an outline of more would take hundreds of
    // megabytes to draw.
    if (region.rectCount() > kMaxOutlineRects ||
        !budget.charge(std::int64_t(region.rectCount()) * PlayBudget::kRegionRect))
        return path;
    return fromPixelRegion(region);
}

QRegion toPixelRegion(const QPainterPath& outline) {
    std::vector<QRegion> parts;
    for (const QPolygonF& figure : outline.toSubpathPolygons()) {
        if (const auto r = asRect(figure))
            parts.emplace_back(pixelRect(*r));
        else
            parts.emplace_back(figure.toPolygon(), outline.fillRule());
    }
    // Under the odd-even rule a figure inside another cuts a hole, which exclusive or reproduces.
    return combineAll(std::move(parts), outline.fillRule() == Qt::OddEvenFill);
}

QPainterPath fromPixelRegion(const QRegion& region) {
    QPainterPath path;
    path.reserve(5 * region.rectCount());
    for (const QRect& r : region) path.addRect(QRectF(r));
    return path;
}
