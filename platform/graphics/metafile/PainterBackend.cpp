#include "platform/graphics/metafile/PainterBackend.h"

#include <cmath>

namespace {

// A bitmap covers whole pixels, as the system's blits do: an unrotated target is stretched to
// the output pixels its edges round to, so that it leaves no half-covered seam at its edges.
QTransform toWholePixels(const QRectF& target, const QTransform& toOutput) {
    if (toOutput.type() > QTransform::TxScale || target.width() == 0 || target.height() == 0)
        return toOutput;
    const QRectF exact = toOutput.mapRect(target);
    const QRectF whole(QPointF(std::round(exact.left()), std::round(exact.top())),
                       QPointF(std::round(exact.right()), std::round(exact.bottom())));
    // Keep each axis's direction: a mirrored target stays mirrored.
    const double sx = std::copysign(whole.width() / target.width(), toOutput.m11());
    const double sy = std::copysign(whole.height() / target.height(), toOutput.m22());
    const double x0 = toOutput.m11() >= 0 ? whole.left() : whole.right();
    const double y0 = toOutput.m22() >= 0 ? whole.top() : whole.bottom();
    return QTransform(sx, 0, 0, sy, x0 - sx * target.left(), y0 - sy * target.top());
}

}  // namespace

PainterBackend::PainterBackend(QPainter& painter) : painter_(painter) {
    painter_.save();
    base_ = painter_.transform();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

PainterBackend::~PainterBackend() { painter_.restore(); }

void PainterBackend::setClip(const std::optional<QPainterPath>& clip) {
    if (clip)
        painter_.setClipPath(*clip);
    else
        painter_.setClipping(false);
}

void PainterBackend::drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                              QPainter::CompositionMode mode) {
    painter_.setCompositionMode(mode);
    // Raster operations combine whole pixels: partial coverage at the edges would leave seams
    // where a file draws a shape twice to cancel it out (exclusive-or, mask, exclusive-or).
    painter_.setRenderHint(QPainter::Antialiasing, mode < QPainter::RasterOp_SourceOrDestination);
    // A thin pen covers the pixels to the right of and below its line, as on the system's own
    // displays; centred on the line, antialiasing would smear it over two half-lit rows.
    if (pen.style() != Qt::NoPen && pen.widthF() <= 1) {
        if (brush.style() != Qt::NoBrush) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(brush);
            painter_.drawPath(path);
        }
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path.translated(0.5, 0.5));
        return;
    }
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
}

void PainterBackend::drawText(const TextRun& run) {
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (run.background) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(run.backgroundColor);
        painter_.drawPolygon(*run.background);
    }
    painter_.save();
    painter_.translate(run.origin);
    painter_.rotate(-run.angle);
    painter_.setFont(run.font);
    painter_.setPen(run.color);
    if (run.advances.empty()) {
        painter_.drawText(QPointF(0, 0), run.text);
    } else {
        double x = 0;
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            painter_.drawText(QPointF(x, 0), QString(run.text[i]));
            if (std::size_t(i) < run.advances.size()) x += run.advances[std::size_t(i)];
        }
    }
    painter_.restore();
}

void PainterBackend::drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                               const QTransform& toOutput, QPainter::CompositionMode mode) {
    painter_.save();
    painter_.setCompositionMode(mode);
    painter_.setTransform(toWholePixels(target, toOutput) * base_);
    painter_.drawImage(target, image, source);
    painter_.restore();
}
