#include "platform/graphics/metafile/PainterBackend.h"

#include <cmath>

namespace {

// A bitmap covers whole pixels, as the system's blits do: an unrotated target is stretched to
// the output pixels its edges round to, so that it leaves no half-covered seam at its edges.
// Each axis keeps its direction, whichever way the target and the mapping run.
QTransform toWholePixels(const QRectF& target, const QTransform& toOutput) {
    if (toOutput.type() > QTransform::TxScale || target.width() == 0 || target.height() == 0)
        return toOutput;
    struct Axis {
        double scale, offset;
    };
    const auto whole = [](double from, double to, double scale, double offset) {
        const double a = std::round(from * scale + offset), b = std::round(to * scale + offset);
        const double s = (b - a) / (to - from);
        return Axis{s, a - s * from};
    };
    const Axis x = whole(target.left(), target.right(), toOutput.m11(), toOutput.dx());
    const Axis y = whole(target.top(), target.bottom(), toOutput.m22(), toOutput.dy());
    return QTransform(x.scale, 0, 0, y.scale, x.offset, y.offset);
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
    if (run.glyphs.empty()) {
        painter_.drawText(QPointF(0, 0), run.text);
    } else {
        for (QGlyphRun glyphs : run.glyphs) {
            glyphs.setUnderline(run.font.underline());
            glyphs.setStrikeOut(run.font.strikeOut());
            painter_.drawGlyphRun(QPointF(0, 0), glyphs);
        }
    }
    painter_.restore();
}

void PainterBackend::drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                               const QTransform& toOutput, QPainter::CompositionMode mode) {
    painter_.save();
    painter_.setCompositionMode(mode);
    // QPainter draws into a normalised rectangle only: a target that runs right to left or
    // bottom to top is drawn normalised and mirrored back onto itself.
    const QRectF upright = target.normalized();
    const bool mirrorX = target.width() < 0, mirrorY = target.height() < 0;
    const QTransform mirror(mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1,
                            mirrorX ? upright.left() + upright.right() : 0,
                            mirrorY ? upright.top() + upright.bottom() : 0);
    painter_.setTransform(mirror * toWholePixels(target, toOutput) * base_);
    painter_.drawImage(upright, image, source);
    painter_.restore();
}
