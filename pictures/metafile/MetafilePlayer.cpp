#include "pictures/metafile/MetafilePlayer.h"

#include <QLinearGradient>
#include <cmath>

#include "pictures/metafile/PixelRegion.h"
#include "pictures/metafile/RasterOps.h"
#include "pictures/metafile/VisibleGeometry.h"

namespace {

constexpr double kUniverse = 1e6;  // output coordinates beyond this are never drawn

QRectF universe() { return QRectF(-kUniverse, -kUniverse, 2 * kUniverse, 2 * kUniverse); }

// Within the drawable range; unlike QRectF::contains, true for lines (rectangles of no width).
bool inUniverse(const QRectF& r) {
    return r.left() >= -kUniverse && r.right() <= kUniverse && r.top() >= -kUniverse &&
           r.bottom() <= kUniverse;
}
bool inUniverse(QPointF p) { return inUniverse(QRectF(p, p)); }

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

double axisScale(const QTransform& t, QPointF axis) {
    const QPointF v = t.map(axis) - t.map(QPointF(0, 0));
    return std::hypot(v.x(), v.y());
}

bool finiteRect(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

LogBrush solidBrush(QColor c) {
    LogBrush b;
    b.color = c;
    return b;
}

}  // namespace

MetafilePlayer::MetafilePlayer(DrawBackend& backend, const Setup& setup, PlayBudget& budget)
    : backend_(backend), setup_(setup), budget_(budget) {
    objects_.resize(std::min(setup.objectSlots, kMaxObjects));
}

QTransform MetafilePlayer::logicalToDevice() const {
    if (setup_.windowToViewportOnly) return dc_.pageTransform(setup_.pixelsPerMm);
    return dc_.world * dc_.pageTransform(setup_.pixelsPerMm);
}

QTransform MetafilePlayer::logicalToOutput() const {
    return logicalToDevice() * setup_.deviceToOutput;
}

QPainterPath MetafilePlayer::deviceToOutput(const QPainterPath& devicePath) const {
    return setup_.deviceToOutput.map(devicePath);
}

QPainterPath MetafilePlayer::logicalToOutput(const QPainterPath& logicalPath) const {
    return logicalToOutput().map(logicalPath);
}

// --- objects -----------------------------------------------------------------------------

void MetafilePlayer::createObject(std::uint32_t index, GdiObject object) {
    if (index >= kMaxObjects) return;
    if (index >= objects_.size()) objects_.resize(index + 1);
    objects_[index] = std::move(object);
}

void MetafilePlayer::createObjectInFreeSlot(GdiObject object) {
    for (auto& slot : objects_)
        if (slot.kind == GdiObject::Empty) {
            slot = std::move(object);
            return;
        }
    if (objects_.size() < kMaxObjects) objects_.push_back(std::move(object));
}

const GdiObject* MetafilePlayer::object(std::uint32_t index) const {
    return index < objects_.size() ? &objects_[index] : nullptr;
}

void MetafilePlayer::selectObject(std::uint32_t index) {
    if (index & 0x80000000u) return selectStockObject(index & 0x7FFFFFFFu);
    const GdiObject* o = object(index);
    if (!o) return;
    switch (o->kind) {
        case GdiObject::Pen:
            dc_.pen = o->pen;
            break;
        case GdiObject::Brush:
            dc_.brush = o->brush;
            break;
        case GdiObject::Font:
            dc_.font = o->font;
            break;
        case GdiObject::Region:
            selectClipRegion(
                regionOutline(o->region, setup_.windowToViewportOnly ? logicalToOutput()
                                                                     : setup_.deviceToOutput),
                Copy);
            break;
        default:
            break;
    }
}

void MetafilePlayer::selectStockObject(std::uint32_t id) {
    static const QColor brushes[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128),
                                     QColor(64, 64, 64), Qt::black};
    if (id <= 4) {
        dc_.brush = solidBrush(brushes[id]);
    } else if (id == 5) {
        dc_.brush = LogBrush{};
        dc_.brush.style = LogBrush::Null;
    } else if (id == 6 || id == 7 || id == 8) {
        dc_.pen = LogPen{};
        dc_.pen.color = id == 6 ? Qt::white : Qt::black;
        if (id == 8) dc_.pen.style = LogPen::Null;
    } else if (id >= 10 && id <= 17 && id != 15) {
        dc_.font = LogFont{};
    }
}

void MetafilePlayer::deleteObject(std::uint32_t index) {
    if (index < objects_.size()) objects_[index] = GdiObject{};
}

void MetafilePlayer::saveDC() {
    if (saved_.size() < kMaxSaveDepth) saved_.push_back(dc_);
}

void MetafilePlayer::restoreDC(int relative) {
    // Negative: that many levels back; positive: an absolute level (1 = the first save).
    std::int64_t target =
        relative < 0 ? std::int64_t(saved_.size()) + relative : std::int64_t(relative) - 1;
    if (target < 0 || target >= std::int64_t(saved_.size())) return;
    dc_ = saved_[std::size_t(target)];
    saved_.resize(std::size_t(target));
    clipChanged();
}

void MetafilePlayer::scaleViewportExt(double xNum, double xDen, double yNum, double yDen) {
    if (xDen == 0 || yDen == 0) return;
    dc_.viewportExt = QPointF(dc_.viewportExt.x() * xNum / xDen, dc_.viewportExt.y() * yNum / yDen);
}

void MetafilePlayer::scaleWindowExt(double xNum, double xDen, double yNum, double yDen) {
    if (xDen == 0 || yDen == 0) return;
    dc_.windowExt = QPointF(dc_.windowExt.x() * xNum / xDen, dc_.windowExt.y() * yNum / yDen);
}

// --- resolving state -------------------------------------------------------------------------

QPen MetafilePlayer::resolvePen() const {
    const LogPen& lp = dc_.pen;
    if (lp.kind() == LogPen::Null) return Qt::NoPen;
    const double scale = axisScale(logicalToOutput(), QPointF(1, 0));
    double width = lp.width * scale;
    const bool cosmetic = width < 1;
    if (cosmetic) width = 1;
    QPen pen(lp.color, width);
    switch (lp.style & 0x0F00) {
        case 0x100:
            pen.setCapStyle(Qt::SquareCap);
            break;
        case 0x200:
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (lp.style & 0xF000) {
        case 0x1000:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case 0x2000:
            pen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    // Dash lengths of thin pens are fixed in pixels, of wide pens proportional to the width.
    const auto dashes = [&](std::initializer_list<double> thin) {
        QList<qreal> pattern;
        for (double d : thin) pattern << (cosmetic ? d : std::max(d / 3, 0.5));
        pen.setDashPattern(pattern);
        if (!cosmetic) pen.setCapStyle(Qt::FlatCap);
    };
    switch (lp.kind()) {
        case LogPen::Dash:
            dashes({18, 6});
            break;
        case LogPen::Dot:
        case LogPen::Alternate:
            dashes({3, 3});
            break;
        case LogPen::DashDot:
            dashes({9, 6, 3, 6});
            break;
        case LogPen::DashDotDot:
            dashes({9, 3, 3, 3, 3, 3});
            break;
        case LogPen::UserStyle: {
            QList<qreal> pattern;
            for (double d : lp.dashes) pattern << std::max(d * scale / width, 0.1);
            if (pattern.size() % 2) pattern << pattern.back();
            if (!pattern.isEmpty() && pattern.size() <= 32) pen.setDashPattern(pattern);
            break;
        }
        default:
            break;
    }
    if (lp.brush) pen.setBrush(resolveBrush(*lp.brush));
    if (dc_.rop2 == R2_BLACK) pen.setColor(Qt::black);
    if (dc_.rop2 == R2_WHITE) pen.setColor(Qt::white);
    return pen;
}

QBrush MetafilePlayer::resolveBrush(const LogBrush& lb) const {
    switch (lb.style) {
        case LogBrush::Null:
            return Qt::NoBrush;
        case LogBrush::Hatched: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            if (lb.hatch < 6) return QBrush(lb.color, hatches[lb.hatch]);
            // The solid "hatches": the brush's own colour, the text colour, the background
            // colour (each plain and dithered; a true-colour surface needs no dithering).
            if (lb.hatch == 8 || lb.hatch == 9) return QBrush(dc_.textColor);
            if (lb.hatch == 10 || lb.hatch == 11) return QBrush(dc_.bkColor);
            return QBrush(lb.color);
        }
        case LogBrush::Pattern:
        case LogBrush::DibPattern:
        case LogBrush::DibPatternPt: {
            if (lb.pattern.isNull()) return QBrush(lb.color);
            QImage pattern = lb.pattern;
            if (lb.monochrome && pattern.colorCount() == 2) {
                pattern.setColor(0, dc_.textColor.rgb());
                pattern.setColor(1, dc_.bkColor.rgb());
            }
            return QBrush(pattern);
        }
        default:
            return QBrush(lb.color);
    }
}

// A line hatch in opaque mode fills the gaps between its lines with the background colour.
bool MetafilePlayer::laysBackground(const LogBrush& lb) const {
    return lb.style == LogBrush::Hatched && lb.hatch < 6 && dc_.bkMode == DeviceContext::Opaque;
}

QPainter::CompositionMode MetafilePlayer::penMode() const {
    // The binary raster operations by number; black, white and no operation are handled by
    // the callers (they need no source), copy is plain drawing.
    switch (dc_.rop2) {
        case 2:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case 3:
            return QPainter::RasterOp_NotSourceAndDestination;
        case 4:
            return QPainter::RasterOp_NotSource;
        case 5:
            return QPainter::RasterOp_SourceAndNotDestination;
        case 6:
            return QPainter::RasterOp_NotDestination;
        case 7:
            return QPainter::RasterOp_SourceXorDestination;
        case 8:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case 9:
            return QPainter::RasterOp_SourceAndDestination;
        case 10:
            return QPainter::RasterOp_NotSourceXorDestination;
        case 12:
            return QPainter::RasterOp_NotSourceOrDestination;
        case 14:
            return QPainter::RasterOp_SourceOrNotDestination;
        case 15:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

void MetafilePlayer::applyClip() {
    if (clipGeneration_ == appliedClipGeneration_) return;
    appliedClipGeneration_ = clipGeneration_;
    backend_.setClip(dc_.clip);
}

// --- drawing ---------------------------------------------------------------------------------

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
    output.setFillRule(dc_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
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

// The one gate of every record that adds to an open path: the elements are paid for, and a
// path that is full takes no more.
bool MetafilePlayer::reservePath(qsizetype elements) {
    if (!path_ || !budget_.charge(std::int64_t(elements) * PlayBudget::kPathElement)) return false;
    return path_->elementCount() + elements <= qsizetype(kMaxPathElements);
}

void MetafilePlayer::appendToPath(const QPainterPath& logical) {
    if (!reservePath(logical.elementCount())) return;
    path_->addPath(logicalToOutput(logical));
}

// A piece that continues the current figure from its first point.
void MetafilePlayer::connectToPath(const QPainterPath& logical) {
    if (!reservePath(logical.elementCount() + 1)) return;
    if (path_->elementCount() == 0) path_->moveTo(logicalToOutput().map(logical.elementAt(0)));
    path_->connectPath(logicalToOutput(logical));
}

void MetafilePlayer::moveTo(QPointF p) {
    dc_.position = p;
    if (reservePath(1)) path_->moveTo(logicalToOutput().map(p));
}

void MetafilePlayer::lineTo(QPointF p) {
    if (path_) {
        if (reservePath(2)) {
            if (path_->elementCount() == 0) path_->moveTo(logicalToOutput().map(dc_.position));
            path_->lineTo(logicalToOutput().map(p));
        }
    } else {
        QPainterPath line(dc_.position);
        line.lineTo(p);
        drawShape(line, false, true);
    }
    dc_.position = p;
}

void MetafilePlayer::polyline(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath p;
    p.addPolygon(points);
    if (path_) return appendToPath(p);
    drawShape(p, false, true);
}

void MetafilePlayer::polylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    if (path_) {
        if (reservePath(points.size() + 1)) {
            const QTransform t = logicalToOutput();
            if (path_->elementCount() == 0) path_->moveTo(t.map(dc_.position));
            for (const QPointF& q : points) path_->lineTo(t.map(q));
        }
    } else {
        QPolygonF all;
        all << dc_.position << points;
        QPainterPath p;
        p.addPolygon(all);
        drawShape(p, false, true);
    }
    dc_.position = points.back();
}

void MetafilePlayer::polygon(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath p;
    p.addPolygon(points);
    p.closeSubpath();
    drawShape(p, true, true);
}

void MetafilePlayer::polyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath p;
    for (const QPolygonF& poly : polygons) {
        if (poly.size() < 2) continue;
        p.addPolygon(poly);
        p.closeSubpath();
    }
    drawShape(p, true, true);
}

void MetafilePlayer::polyPolyline(const std::vector<QPolygonF>& polylines) {
    QPainterPath p;
    for (const QPolygonF& poly : polylines)
        if (poly.size() >= 2) p.addPolygon(poly);
    drawShape(p, false, true);
}

void MetafilePlayer::polyBezier(const QPolygonF& points) {
    if (points.size() < 4) return;
    QPainterPath p(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        p.cubicTo(points[i], points[i + 1], points[i + 2]);
    drawShape(p, false, true);
}

void MetafilePlayer::polyBezierTo(const QPolygonF& points) {
    if (points.size() < 3) return;
    if (path_) {
        if (reservePath(points.size() + 1)) {
            const QTransform t = logicalToOutput();
            if (path_->elementCount() == 0) path_->moveTo(t.map(dc_.position));
            for (qsizetype i = 0; i + 2 < points.size(); i += 3)
                path_->cubicTo(t.map(points[i]), t.map(points[i + 1]), t.map(points[i + 2]));
        }
    } else {
        QPainterPath p(dc_.position);
        for (qsizetype i = 0; i + 2 < points.size(); i += 3)
            p.cubicTo(points[i], points[i + 1], points[i + 2]);
        drawShape(p, false, true);
    }
    dc_.position = points[(points.size() / 3) * 3 - 1];
}

void MetafilePlayer::rectangle(const QRectF& box) {
    QPainterPath p;
    p.addRect(box.normalized());
    drawShape(p, true, true);
}

void MetafilePlayer::roundRect(const QRectF& box, QSizeF corner) {
    QPainterPath p;
    p.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    drawShape(p, true, true);
}

void MetafilePlayer::ellipse(const QRectF& box) {
    QPainterPath p;
    p.addEllipse(box.normalized());
    drawShape(p, true, true);
}

QPainterPath MetafilePlayer::arcPath(const QRectF& boxIn, QPointF start, QPointF end, ArcKind kind,
                                     QPointF* arcStart, QPointF* arcEnd) const {
    const QRectF box = boxIn.normalized();
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
    // Qt's angles run counter-clockwise on a y-down surface, as the records' default does.
    const auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
    };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    if (dc_.clockwiseArcs) {
        while (sweep >= 0) sweep -= 360;
    } else {
        while (sweep <= 0) sweep += 360;
    }
    QPainterPath p;
    if (kind == ArcKind::Pie) p.moveTo(c);
    p.arcMoveTo(box, a0);
    if (arcStart) *arcStart = p.currentPosition();
    if (kind == ArcKind::Pie) {
        p = QPainterPath(c);
        p.lineTo(*arcStart);
    }
    p.arcTo(box, a0, sweep);
    if (arcEnd) *arcEnd = p.currentPosition();
    if (kind == ArcKind::Chord || kind == ArcKind::Pie) p.closeSubpath();
    return p;
}

void MetafilePlayer::arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind) {
    QPointF from, to;
    QPainterPath p = arcPath(box, start, end, kind, &from, &to);
    if (kind == ArcKind::ArcTo) {
        QPainterPath joined(dc_.position);
        joined.lineTo(from);
        joined.connectPath(p);
        p = joined;
        dc_.position = to;
        if (path_) return connectToPath(p);
    }
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    drawShape(p, closed, true);
}

void MetafilePlayer::angleArc(QPointF center, double radius, double startDegrees,
                              double sweepDegrees) {
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath p(dc_.position);
    QPainterPath a;
    a.arcMoveTo(box, startDegrees);
    p.lineTo(a.currentPosition());
    p.arcTo(box, startDegrees, sweepDegrees);
    dc_.position = p.currentPosition();
    if (path_) return connectToPath(p);
    drawShape(p, false, true);
}

void MetafilePlayer::setPixel(QPointF p, const QColor& color) {
    const QPointF o = logicalToOutput().map(p);
    if (!visibleArea().adjusted(-1, -1, 1, 1).contains(o)) return;
    applyClip();
    QPainterPath dot;
    dot.addRect(QRectF(std::floor(o.x()), std::floor(o.y()), 1, 1));
    backend_.drawPath(dot, Qt::NoPen, color, QPainter::CompositionMode_SourceOver, true);
}

// --- paths -------------------------------------------------------------------------------

void MetafilePlayer::beginPath() { path_ = QPainterPath(); }

void MetafilePlayer::closeFigure() {
    if (path_) path_->closeSubpath();
}

void MetafilePlayer::fillPath() {
    if (!path_) return;
    QPainterPath p = *path_;
    path_.reset();
    drawOutput(p, true, false);
}

void MetafilePlayer::strokePath() {
    if (!path_) return;
    QPainterPath p = *path_;
    path_.reset();
    drawOutput(p, false, true);
}

void MetafilePlayer::strokeAndFillPath() {
    if (!path_) return;
    QPainterPath p = *path_;
    path_.reset();
    drawOutput(p, true, true);
}

void MetafilePlayer::selectClipPath(int mode) {
    if (!path_) return;
    QPainterPath p = *path_;
    path_.reset();
    p.setFillRule(dc_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    selectClipRegion(p, mode);
}

// --- clipping ------------------------------------------------------------------------------

void MetafilePlayer::intersectClipRect(const QRectF& box) {
    selectClipRegion(logicalToOutput(rectPath(box.normalized())), And);
}

void MetafilePlayer::excludeClipRect(const QRectF& box) {
    selectClipRegion(logicalToOutput(rectPath(box.normalized())), Diff);
}

void MetafilePlayer::selectClipRegion(const std::optional<QPainterPath>& region, int mode) {
    clipChanged();
    if (!region) {
        if (mode == Copy) dc_.clip.reset();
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
        case And:
            dc_.clip = intersect(current, *region);
            break;
        case Or:
            if (dc_.clip) dc_.clip = current.united(*region);
            break;
        case Xor:
            dc_.clip = current.united(*region).subtracted(intersect(current, *region));
            break;
        case Diff:
            dc_.clip = current.subtracted(*region);
            break;
        case Copy:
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
        case And:
            result = a & b;
            break;
        case Or:
            if (!dc_.clip) return;
            result = a | b;
            break;
        case Xor:
            result = a ^ b;
            break;
        case Diff:
            result = a - b;
            break;
        case Copy:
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

// --- text ----------------------------------------------------------------------------------

void MetafilePlayer::textOut(QPointF reference, const QString& text, const TextOptions& options) {
    if (dc_.rop2 == R2_NOP) return;
    if (!budget_.charge(std::int64_t(text.size() + 1) * PlayBudget::kPathElement)) return;
    const QTransform t = logicalToOutput();
    const QPointF origin =
        t.map((dc_.textAlign & DeviceContext::UpdateCp) ? dc_.position : reference);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || !inUniverse(origin)) return;
    const LaidOutText laidOut = layOutText(text, options, dc_, t, origin);
    if (laidOut.nextPosition) dc_.position = *laidOut.nextPosition;

    const bool clipped = (options.flags & 4) && options.box;
    const std::optional<QPainterPath> savedClip = dc_.clip;
    if (clipped) intersectClipRect(*options.box);
    applyClip();
    backend_.drawText(laidOut.run);
    if (clipped) {
        dc_.clip = savedClip;
        clipChanged();
    }
}

// --- bitmaps -------------------------------------------------------------------------------

namespace {

// White pixels transparent (an AND mask over the picture), or black ones (an OR or XOR sprite).
QImage withTransparent(const QImage& image, QRgb key) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
    }
    return out;
}

}  // namespace

void MetafilePlayer::drawBitmap(const QImage& image, const QRectF& source, const QRectF& target,
                                std::uint32_t rop) {
    if (image.isNull()) return;
    const QTransform t = logicalToOutput();
    const QRectF out = t.mapRect(target);
    if (!finiteRect(out) || !inUniverse(out)) return;
    const QRectF covered = out & visibleArea();
    if (covered.isEmpty() || !budget_.charge(std::int64_t(covered.width() * covered.height()) *
                                             PlayBudget::kCoveredPixel))
        return;
    applyClip();
    switch (rop) {
        case SRCAND:
            return backend_.drawImage(withTransparent(image, 0xFFFFFF), source, target, t,
                                      QPainter::CompositionMode_SourceOver);
        case SRCPAINT:
        case SRCINVERT:
            return backend_.drawImage(withTransparent(image, 0), source, target, t,
                                      QPainter::CompositionMode_SourceOver);
        case NOTSRCCOPY: {
            QImage inverted = image.convertToFormat(QImage::Format_RGB32);
            inverted.invertPixels();
            return backend_.drawImage(inverted, source, target, t,
                                      QPainter::CompositionMode_SourceOver);
        }
        case DSTCOPY:
            return;
        default:
            return backend_.drawImage(image, source, target, t,
                                      QPainter::CompositionMode_SourceOver);
    }
}

void MetafilePlayer::patBlt(const QRectF& target, std::uint32_t rop) {
    QPainterPath p;
    p.addRect(target.normalized());
    if (rop == DSTCOPY) return;
    const std::optional<Prepared> shape = prepare(logicalToOutput(p), true, Qt::NoPen);
    if (!shape) return;
    applyClip();
    const auto fill = [&](const QBrush& brush, QPainter::CompositionMode mode) {
        drawPrepared(*shape, Qt::NoPen, brush, mode);
    };
    switch (rop) {
        case BLACKNESS:
            return fill(Qt::black, QPainter::CompositionMode_SourceOver);
        case WHITENESS:
            return fill(Qt::white, QPainter::CompositionMode_SourceOver);
        case DSTINVERT:
            return fill(Qt::white, QPainter::RasterOp_NotDestination);
        case PATINVERT:
            return fill(resolveBrush(dc_.brush), QPainter::RasterOp_SourceXorDestination);
        default: {
            const QBrush brush = resolveBrush(dc_.brush);
            if (brush.style() != Qt::NoBrush) fill(brush, QPainter::CompositionMode_SourceOver);
        }
    }
}

void MetafilePlayer::gradientRect(const QRectF& box, const QColor& from, const QColor& to,
                                  bool vertical) {
    const QTransform t = logicalToOutput();
    QPainterPath p;
    p.addRect(box.normalized());
    const std::optional<Prepared> shape = prepare(t.map(p), true, Qt::NoPen);
    if (!shape) return;
    QLinearGradient g(t.map(box.topLeft()), t.map(vertical ? box.bottomLeft() : box.topRight()));
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    applyClip();
    drawPrepared(*shape, Qt::NoPen, QBrush(g), QPainter::CompositionMode_SourceOver);
}

void MetafilePlayer::gradientTriangle(const QPolygonF& triangle, const QColor& average) {
    QPainterPath p;
    p.addPolygon(triangle);
    p.closeSubpath();
    const std::optional<Prepared> shape = prepare(logicalToOutput(p), true, Qt::NoPen);
    if (!shape) return;
    applyClip();
    drawPrepared(*shape, Qt::NoPen, average, QPainter::CompositionMode_SourceOver);
}
