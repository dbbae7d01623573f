#include <algorithm>
#include <optional>

#include "pictures/GdiNames.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/VisibleGeometry.h"

using namespace playerGeometry;

// --- drawing outlines --------------------------------------------------------------------

void MetafilePlayer::drawShape(const QPainterPath& logical, bool fill, bool stroke) {
    if (path_) return appendToPath(logical);
    drawOutput(logicalToOutput(logical), fill, stroke);
}

QRectF MetafilePlayer::visibleArea() const {
    QRectF view = backend_.visibleArea();
    if (dc_.clip) view &= dc_.clip->boundingRect();
    return view;
}

std::optional<MetafilePlayer::Prepared> MetafilePlayer::prepare(const QPainterPath& output,
                                                                bool fill, const QPen& pen) {
    const QRectF bounds = output.boundingRect();
    if (!finiteRect(bounds)) return std::nullopt;
    const bool stroke = pen.style() != Qt::NoPen;
    const QRectF view = visibleArea();
    // How far a stroke reaches past its line: half its width, a mitre's spike, a square cap.
    const double width = stroke ? pen.widthF() : 0;
    const double reach =
        width * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0) + 2;
    const QRectF guard = view.adjusted(-reach, -reach, reach, reach);
    if (view.isEmpty() || bounds.right() < guard.left() || bounds.left() > guard.right() ||
        bounds.bottom() < guard.top() || bounds.top() > guard.bottom())
        return std::nullopt;
    const std::optional<Figures> figures = flattenVisible(output, guard, budget_);
    if (!figures) return std::nullopt;
    Prepared shape{output, output, false, true};
    // Cut down only what reaches far past the surface (what the clip hides is the painter's):
    // nearer outlines are drawn as they are, with the painter's own curves.
    const QRectF area = backend_.visibleArea();
    const QRectF surface = area.adjusted(-reach, -reach, reach, reach);
    if (!area.adjusted(-kCutMargin, -kCutMargin, kCutMargin, kCutMargin).contains(bounds)) {
        shape.clipped = true;
        shape.fill = clipFill(*figures, surface, output.fillRule());
        shape.stroke = clipStroke(*figures, surface);
    }
    RasterCost cost;
    if (fill) cost = measureRaster(*figures, view, 0, false);
    std::int64_t lineRows = 0;
    if (stroke) {
        // A thin pen draws its lines pixel by pixel; a wide one is an outline to fill.
        const RasterCost lines = measureRaster(*figures, view, width / 2, true);
        if (width > 1) {
            cost.edgeRows += lines.edgeRows;
            cost.crossingsSquared += lines.crossingsSquared;
            cost.smoothing += lines.smoothing;
        } else {
            lineRows = lines.edgeRows;
        }
    }
    const QRectF covered = bounds.adjusted(-width, -width, width, width) & view;
    const std::int64_t plain =
        cost.edgeRows * PlayBudget::kEdgeRow + lineRows * PlayBudget::kThinLineRow +
        cost.crossingsSquared / PlayBudget::kHardCrossingsPerUnit +
        std::int64_t(covered.width() * covered.height()) * PlayBudget::kCoveredPixel;
    // Smoothing costs the square of the edges crossing a row: an outline that crosses itself
    // everywhere is drawn with hard edges, in a fraction of the time.
    const std::int64_t smoothing = cost.smoothing * PlayBudget::kAntialiasCell;
    shape.antialias = smoothing <= std::min(kMaxSmoothing, budget_.left() / 4);
    if (!budget_.charge(plain + (shape.antialias ? smoothing : 0))) return std::nullopt;
    return shape;
}

void MetafilePlayer::drawPrepared(const Prepared& shape, const QPen& pen, const QBrush& brush,
                                  QPainter::CompositionMode mode) {
    if (!shape.clipped || pen.style() == Qt::NoPen || brush.style() == Qt::NoBrush) {
        const QPainterPath& path = pen.style() == Qt::NoPen ? shape.fill : shape.stroke;
        if (!path.isEmpty()) backend_.drawPath(path, pen, brush, mode, shape.antialias);
        return;
    }
    if (!shape.fill.isEmpty())
        backend_.drawPath(shape.fill, Qt::NoPen, brush, mode, shape.antialias);
    if (!shape.stroke.isEmpty())
        backend_.drawPath(shape.stroke, pen, Qt::NoBrush, mode, shape.antialias);
}

void MetafilePlayer::drawOutput(QPainterPath output, bool fill, bool stroke) {
    if (dc_.rop2 == R2_NOP) return;
    output.setFillRule(dc_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const QPen pen = stroke ? resolvePen() : QPen(Qt::NoPen);
    QBrush brush = fill ? resolveBrush(dc_.brush) : QBrush(Qt::NoBrush);
    const bool background = fill && laysBackground(dc_.brush);
    if (fill && dc_.rop2 == R2_BLACK) brush = QBrush(Qt::black);
    if (fill && dc_.rop2 == R2_WHITE) brush = QBrush(Qt::white);
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush && !background) return;
    const std::optional<Prepared> shape =
        prepare(output, brush.style() != Qt::NoBrush || background, pen);
    if (!shape) return;
    applyClip();
    if (background)
        drawPrepared(*shape, Qt::NoPen, dc_.bkColor, QPainter::CompositionMode_SourceOver);
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) return;
    if (pen.style() != Qt::NoPen && dc_.pen.brush && laysBackground(*dc_.pen.brush)) {
        // An opaque hatched pen lays the background colour under its hatch, after the fill.
        if (brush.style() != Qt::NoBrush) drawPrepared(*shape, Qt::NoPen, brush, penMode());
        QPen under = pen;
        under.setColor(dc_.bkColor);
        drawPrepared(*shape, under, Qt::NoBrush, QPainter::CompositionMode_SourceOver);
        drawPrepared(*shape, pen, Qt::NoBrush, penMode());
        return;
    }
    drawPrepared(*shape, pen, brush, penMode());
}
