#include "pictures/GdiNames.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PixelRegion.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/VisibleGeometry.h"

using namespace playerGeometry;

namespace {

QRectF universe() { return QRectF(-kUniverse, -kUniverse, 2 * kUniverse, 2 * kUniverse); }

QPainterPath rectPath(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
}

// Axis-aligned rectangle paths are combined as rectangles: cheap and exact.
std::optional<QRectF> asRect(const QPainterPath& path) {
    if (path.elementCount() != 5) return std::nullopt;
    const QRectF b = path.boundingRect();
    for (int i = 0; i < 5; ++i) {
        const auto e = path.elementAt(i);
        if ((e.x != b.left() && e.x != b.right()) || (e.y != b.top() && e.y != b.bottom()))
            return std::nullopt;
    }
    return b;
}

QPainterPath intersect(const QPainterPath& a, const QPainterPath& b) {
    const auto ra = asRect(a), rb = asRect(b);
    if (ra && rb) return rectPath(ra->intersected(*rb));
    return a.intersected(b);
}

}  // namespace

// --- clipping ------------------------------------------------------------------------------

void MetafilePlayer::intersectClipRect(const QRectF& box) {
    selectClipRegion(logicalToOutput(rectPath(box.normalized())), RGN_AND);
}

void MetafilePlayer::excludeClipRect(const QRectF& box) {
    selectClipRegion(logicalToOutput(rectPath(box.normalized())), RGN_DIFF);
}

void MetafilePlayer::selectClipRegion(const std::optional<QPainterPath>& region, int mode) {
    clipChanged();
    if (!region) {
        if (mode == RGN_COPY) dc_.clip.reset();
        return;
    }
    if (region->elementCount() > int(kMaxPathElements) ||
        !budget_.charge(std::int64_t(region->elementCount()) * PlayBudget::kRegionRect))
        return;
    const QPainterPath everything = rectPath(universe());
    const QPainterPath current = dc_.clip ? *dc_.clip : everything;
    if (std::max(current.elementCount(), region->elementCount()) > kExactClipElements)
        return combinePixelClip(current, *region, mode);
    switch (mode) {
        case RGN_AND:
            dc_.clip = intersect(current, *region);
            break;
        case RGN_OR:
            if (dc_.clip) dc_.clip = current.united(*region);
            break;
        case RGN_XOR:
            dc_.clip = current.united(*region).subtracted(intersect(current, *region));
            break;
        case RGN_DIFF:
            dc_.clip = current.subtracted(*region);
            break;
        case RGN_COPY:
            dc_.clip = *region;
            break;
        default:
            break;
    }
    if (dc_.clip && !asRect(*dc_.clip)) *dc_.clip = dc_.clip->simplified();
}

// Clips of many figures combine at whole pixels, within the visible area.
QRegion MetafilePlayer::pixelRegion(const QPainterPath& outline) {
    const QRectF view = backend_.visibleArea().adjusted(-1, -1, 1, 1);
    const std::optional<Figures> figures = flattenVisible(outline, view, budget_);
    if (!figures) return {};
    // Scanned like a fill, and every rectangle of the result kept.
    const RasterCost cost = measureRaster(*figures, view, 0, false);
    if (!budget_.charge(cost.edgeRows * PlayBudget::kEdgeRow +
                        cost.crossingsSquared / PlayBudget::kHardCrossingsPerUnit))
        return {};
    const QRegion region = toPixelRegion(clipFill(*figures, view, outline.fillRule()));
    if (!budget_.charge(std::int64_t(region.rectCount()) * PlayBudget::kRegionRect)) return {};
    return region;
}

void MetafilePlayer::combinePixelClip(const QPainterPath& current, const QPainterPath& operand,
                                      int mode) {
    const QRegion a = pixelRegion(current), b = pixelRegion(operand);
    QRegion result;
    switch (mode) {
        case RGN_AND:
            result = a & b;
            break;
        case RGN_OR:
            if (!dc_.clip) return;
            result = a | b;
            break;
        case RGN_XOR:
            result = a ^ b;
            break;
        case RGN_DIFF:
            result = a - b;
            break;
        case RGN_COPY:
            result = b;
            break;
        default:
            return;
    }
    dc_.clip = fromPixelRegion(result);
}

void MetafilePlayer::offsetClip(QPointF logicalOffset) {
    if (!dc_.clip) return;
    const QTransform t = logicalToOutput();
    const QPointF d = t.map(logicalOffset) - t.map(QPointF(0, 0));
    dc_.clip->translate(d);
    clipChanged();
}

// --- regions -------------------------------------------------------------------------------

QPainterPath MetafilePlayer::recordRegion(const std::vector<QRectF>& deviceRects) {
    return regionOutline(deviceRects, setup_.deviceToOutput, backend_.visibleArea(), budget_);
}

QPainterPath MetafilePlayer::objectRegion(const GdiObject& region) {
    if (!budget_.charge(std::int64_t(region.region.size()) * PlayBudget::kRegionRect)) return {};
    return regionOutline(region.region,
                         setup_.windowToViewportOnly ? logicalToOutput() : setup_.deviceToOutput,
                         backend_.visibleArea(), budget_);
}

void MetafilePlayer::fillRegion(const QPainterPath& region, const LogBrush& brush) {
    const LogBrush saved = dc_.brush;
    dc_.brush = brush;
    drawOutput(region, true, false);
    dc_.brush = saved;
}

void MetafilePlayer::frameRegion(const QPainterPath& region, const LogBrush& brush,
                                 QSizeF logicalSize) {
    const double w = std::max(1.0, logicalSize.width() * axisScale(logicalToOutput(), {1, 0}));
    QPainterPath outline;
    if (region.elementCount() > kExactClipElements) {
        // The frame of a large region: what is left of it after eroding it by the frame's width.
        const QRegion whole = pixelRegion(region);
        const int d = int(std::min(std::round(w), 1e6));
        outline =
            fromPixelRegion(whole - (whole & whole.translated(d, 0) & whole.translated(-d, 0) &
                                     whole.translated(0, d) & whole.translated(0, -d)));
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(w);
        outline = stroker.createStroke(region).intersected(region);
    }
    const std::optional<Prepared> shape = prepare(outline, true, Qt::NoPen);
    if (!shape) return;
    applyClip();
    drawPrepared(*shape, Qt::NoPen, resolveBrush(brush), QPainter::CompositionMode_SourceOver);
}

void MetafilePlayer::invertRegion(const QPainterPath& region) {
    const std::optional<Prepared> shape = prepare(region, true, Qt::NoPen);
    if (!shape) return;
    applyClip();
    drawPrepared(*shape, Qt::NoPen, Qt::white, QPainter::RasterOp_NotDestination);
}
