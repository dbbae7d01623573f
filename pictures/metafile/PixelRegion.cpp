/*
 * Rounds outlines and rectangle lists to whole-pixel QRegions and turns regions back into paths.
 * Both ways into a region build one part per rectangle or figure, then merge the parts in a tree;
 * a short rectangle list skips the pixels and stays a path throughout.
 */
#include "pictures/metafile/PixelRegion.h"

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

}  // namespace

QPainterPath regionOutline(const std::vector<QRectF>& rects, const QTransform& toOutput) {
    QPainterPath path;
    if (rects.size() <= kExactRegionRects) {
        for (const QRectF& r : rects) path.addRect(toOutput.mapRect(r.normalized()));
        return rects.size() > 1 ? path.simplified() : path;
    }
    std::vector<QRegion> parts;
    parts.reserve(rects.size());
    for (const QRectF& r : rects) {
        const QRect pixels = pixelRect(toOutput.mapRect(r));
        // A rectangle whose opposite edges round to the same pixel covers nothing and is dropped.
        if (!pixels.isEmpty()) parts.emplace_back(pixels);
    }
    return fromPixelRegion(combineAll(std::move(parts), false));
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
    for (const QRect& r : region) path.addRect(QRectF(r));
    return path;
}
