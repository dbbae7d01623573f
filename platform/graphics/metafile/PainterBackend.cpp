#include "platform/graphics/metafile/PainterBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The line through the centres of the pixels that the path's points round to.
QPainterPath onPixelCentres(QPainterPath path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        path.setElementPositionAt(i, std::floor(e.x + 0.5) + 0.5, std::floor(e.y + 0.5) + 0.5);
    }
    return path;
}

// Two outlines share an edge when a straight segment of one is a segment of the other, either
// way round: how bands of a gradient, tiles and neighbouring shapes of a drawing meet.
bool shareAnEdge(const QPainterPath& a, const QPainterPath& b) {
    if (!a.controlPointRect().intersects(b.controlPointRect().adjusted(-1, -1, 1, 1))) return false;
    using Point = std::pair<double, double>;
    const auto segments = [](const QPainterPath& path) {
        std::vector<std::pair<Point, Point>> out;
        for (int i = 1; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i), from = path.elementAt(i - 1);
            if (e.type != QPainterPath::LineToElement) continue;
            const Point p{from.x, from.y}, q{e.x, e.y};
            if (p != q) out.emplace_back(std::min(p, q), std::max(p, q));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto first = segments(a);
    for (const auto& segment : segments(b))
        if (std::binary_search(first.begin(), first.end(), segment)) return true;
    return false;
}

}  // namespace

PainterBackend::PainterBackend(QPainter& painter) : painter_(painter) {
    painter_.save();
    base_ = painter_.transform();
    // The device, and the caller's own clip, bound what can be seen.
    if (const QPaintDevice* d = painter_.device())
        visible_ = base_.inverted().mapRect(
            QRectF(0, 0, d->width() * d->devicePixelRatio(), d->height() * d->devicePixelRatio()));
    if (painter_.hasClipping()) visible_ &= painter_.clipBoundingRect();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

PainterBackend::~PainterBackend() { painter_.restore(); }

namespace {

// A clip of many whole-pixel rectangles, as regions come, in the order a region lists them:
// set as a region, which the painter takes in linear time, where as an outline it would be
// rasterised with smoothed edges.
std::optional<QRegion> asPixelRects(const QPainterPath& clip) {
    if (clip.elementCount() < 64 || clip.elementCount() % 5) return std::nullopt;
    std::vector<QRect> rects;
    rects.reserve(std::size_t(clip.elementCount() / 5));
    for (int i = 0; i < clip.elementCount(); i += 5) {
        const auto e = clip.elementAt(i), f = clip.elementAt(i + 2);
        if (!e.isMoveTo() || e.x != std::floor(e.x) || e.y != std::floor(e.y) ||
            f.x != std::floor(f.x) || f.y != std::floor(f.y) || std::abs(e.x) > 1e9 ||
            std::abs(e.y) > 1e9 || std::abs(f.x) > 1e9 || std::abs(f.y) > 1e9)
            return std::nullopt;
        const QRect r(QPoint(int(e.x), int(e.y)), QPoint(int(f.x) - 1, int(f.y) - 1));
        if (!rects.empty()) {
            const QRect& last = rects.back();
            const bool banded =
                r.top() > last.bottom() ||
                (r.top() == last.top() && r.bottom() == last.bottom() && r.left() > last.right());
            if (!banded) return std::nullopt;
        }
        rects.push_back(r);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

}  // namespace

QRectF PainterBackend::visibleArea() const { return visible_; }

void PainterBackend::setClip(const std::optional<QPainterPath>& clip) {
    lastFill_.reset();
    if (!clip)
        painter_.setClipping(false);
    else if (const auto region = asPixelRects(*clip))
        painter_.setClipRegion(*region);
    else
        painter_.setClipPath(*clip);
}

void PainterBackend::fill(const QPainterPath& path, const QBrush& brush,
                          QPainter::CompositionMode mode, bool antialias) {
    // Antialiased edges that meet leave a line of partial coverage from both sides, through
    // which what lies below shows (the system draws whole pixels and leaves no such seam).
    // Drawn again without antialiasing, the last fill covers its edge pixels in full.
    bool aliased = !antialias;
    if (lastFill_ && lastFill_->mode == mode && shareAnEdge(lastFill_->path, path)) {
        aliased = true;
        if (!lastFill_->aliased) {
            painter_.setRenderHint(QPainter::Antialiasing, false);
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(lastFill_->brush);
            painter_.drawPath(lastFill_->path);
        }
    }
    painter_.setRenderHint(QPainter::Antialiasing, !aliased);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
    lastFill_ = Fill{path, brush, mode, aliased};
}

void PainterBackend::drawPath(const QPainterPath& path, const QPen& givenPen, const QBrush& brush,
                              QPainter::CompositionMode mode, bool antialias) {
    // The system's pens are a whole number of pixels wide (QPen refuses widths from 2^23 on).
    QPen pen = givenPen;
    if (pen.widthF() > 1 && pen.widthF() < double(1 << 23)) pen.setWidthF(std::round(pen.widthF()));
    painter_.setCompositionMode(mode);
    if (pen.style() == Qt::NoPen && brush.style() != Qt::NoBrush &&
        mode < QPainter::RasterOp_SourceOrDestination)
        return fill(path, brush, mode, antialias);
    lastFill_.reset();
    // Raster operations combine whole pixels: partial coverage at the edges would leave seams
    // where a file draws a shape twice to cancel it out (exclusive-or, mask, exclusive-or).
    painter_.setRenderHint(QPainter::Antialiasing,
                           antialias && mode < QPainter::RasterOp_SourceOrDestination);
    // A thin pen covers the pixels to the right of and below its line, on the whole pixels its
    // points round to, as on the system's own displays; centred on the line, antialiasing would
    // smear it over two half-lit rows.
    if (pen.style() != Qt::NoPen && pen.widthF() <= 1) {
        if (brush.style() != Qt::NoBrush) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(brush);
            painter_.drawPath(path);
        }
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(onPixelCentres(path));
        return;
    }
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
}

void PainterBackend::drawText(const TextRun& run) {
    lastFill_.reset();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (run.background) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(run.backgroundColor);
        painter_.drawPolygon(*run.background);
    }
    painter_.save();
    // Text starts on a whole pixel, as the system's reference points are whole pixels.
    painter_.translate(std::round(run.origin.x()), std::round(run.origin.y()));
    painter_.rotate(-run.angle);
    painter_.setFont(run.font);
    painter_.setPen(run.color);
    if (run.glyphs.empty()) {
        painter_.drawText(QPointF(0, 0), run.text);
    } else {
        for (QGlyphRun glyphs : run.glyphs) {
            // QPainter reads before the start of an empty run.
            if (glyphs.glyphIndexes().isEmpty()) continue;
            glyphs.setUnderline(run.font.underline());
            glyphs.setStrikeOut(run.font.strikeOut());
            painter_.drawGlyphRun(QPointF(0, 0), glyphs);
        }
    }
    painter_.restore();
}

void PainterBackend::drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                               const QTransform& toOutput, QPainter::CompositionMode mode) {
    lastFill_.reset();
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
