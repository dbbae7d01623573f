#include <cmath>

#include "pictures/GdiNames.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/VisibleGeometry.h"

using namespace playerGeometry;

// --- figures -------------------------------------------------------------------------------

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
    p.setFillRule(dc_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    selectClipRegion(p, mode);
}
