#include <QLinearGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "pictures/GdiNames.h"
#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/StretchBlit.h"

using namespace playerGeometry;

// --- bitmaps -------------------------------------------------------------------------------

namespace {

// Each colour of an indexed picture changed in its table: a copy at four bytes a pixel would
// be four times its size (a run-length bitmap of a few bytes decodes to 32 MB of indices).
QImage withColours(const QImage& indexed, const std::function<QRgb(QRgb)>& change) {
    QList<QRgb> table = indexed.colorTable();
    for (QRgb& colour : table) colour = change(colour);
    QImage out = indexed;
    out.setColorTable(table);
    return out;
}

// White pixels transparent (an AND mask over the picture), or black ones (an OR or XOR sprite).
QImage withTransparent(const QImage& image, QRgb key) {
    if (image.format() == QImage::Format_Indexed8)
        return withColours(image,
                           [key](QRgb c) { return (c & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : c; });
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = 0;
    }
    return out;
}

// A bitmap fitted onto the whole output pixels its unrotated target covers, by the stretch mode:
// only the part that can be seen is built. Nothing when none of it can.
struct Fitted {
    QImage image;
    QRectF at;  // output pixels
};

std::optional<Fitted> fittedOnPixels(const QImage& image, const QRectF& source,
                                     const QRectF& target, const QTransform& t,
                                     const QRectF& visible, int mode) {
    const double x0 = std::round(target.left() * t.m11() + t.dx()),
                 x1 = std::round(target.right() * t.m11() + t.dx());
    const double y0 = std::round(target.top() * t.m22() + t.dy()),
                 y1 = std::round(target.bottom() * t.m22() + t.dy());
    const QRect whole(QPoint(int(std::min(x0, x1)), int(std::min(y0, y1))),
                      QSize(int(std::abs(x1 - x0)), int(std::abs(y1 - y0))));
    const QRect seen = whole & visible.toAlignedRect();
    if (seen.isEmpty()) return std::nullopt;
    QImage fitted = stretchBlit(
        image, {source, whole.size(), x1 < x0, y1 < y0, seen.translated(-whole.topLeft())}, mode);
    if (fitted.isNull()) return std::nullopt;
    return Fitted{fitted, QRectF(seen)};
}

}  // namespace

void MetafilePlayer::drawBitmap(const QImage& image, const QRectF& source, const QRectF& target,
                                std::uint32_t rop) {
    if (image.isNull() || rop == DSTCOPY) return;
    QTransform t = logicalToOutput();
    const QRectF out = t.mapRect(target);
    if (!finiteRect(out) || !inUniverse(out)) return;
    const QRectF covered = out & visibleArea();
    if (covered.isEmpty() || !budget_.charge(std::int64_t(covered.width() * covered.height()) *
                                             PlayBudget::kCoveredPixel))
        return;
    applyClip();
    // Only the halftone mode smooths; the others are fitted here onto whole output pixels, or,
    // turned by the transform, drawn with the nearest source pixel.
    const bool smooth = dc_.stretchMode == HALFTONE;
    QImage drawn = image;
    QRectF from = source, to = target;
    if (!smooth && t.type() <= QTransform::TxScale) {
        // Shrinking reads every source pixel under what is seen: the pixels beyond those it
        // paints are paid for too.
        const double rows =
            std::max(covered.height(), std::min(std::abs(source.height()), double(image.height())));
        const double columns =
            std::max(covered.width(), std::min(std::abs(source.width()), double(image.width())));
        const std::int64_t beyond =
            std::int64_t(rows * columns) - std::int64_t(covered.width() * covered.height());
        if (!budget_.charge(std::max<std::int64_t>(beyond, 0) * PlayBudget::kCoveredPixel)) return;
        const std::optional<Fitted> fitted =
            fittedOnPixels(image, source, target, t, covered, dc_.stretchMode);
        if (!fitted) return;
        drawn = fitted->image;
        from = QRectF(drawn.rect());
        to = fitted->at;
        t.reset();
    }
    const auto draw = [&](const QImage& pixels) {
        backend_.drawImage(pixels, from, to, t, QPainter::CompositionMode_SourceOver, smooth);
    };
    switch (rop) {
        case SRCAND:
            return draw(withTransparent(drawn, 0xFFFFFF));
        case SRCPAINT:
        case SRCINVERT:
            return draw(withTransparent(drawn, 0));
        case NOTSRCCOPY: {
            // Inverted where the bitmap lies; what lies beyond it stays transparent.
            if (drawn.format() == QImage::Format_Indexed8)
                return draw(withColours(drawn, [](QRgb c) { return c ^ 0x00FFFFFFu; }));
            QImage inverted = drawn.convertToFormat(drawn.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                            : QImage::Format_RGB32);
            inverted.invertPixels();
            return draw(inverted);
        }
        default:
            return draw(drawn);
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

namespace {

// The triangle's pixels within area (output pixels), each shaded between the three vertex
// colours by where its centre lies, as the system shades them: its pixel centres are at whole
// output coordinates, so pixel (x, y) takes the colour at the point (x, y).
QImage shadedTriangle(const std::array<QPointF, 3>& p, const std::array<QColor, 3>& colour,
                      const QRect& area) {
    const double det = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) -
                       (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull() || det == 0) return {};
    // Each channel is an affine function of the position: c0 + (c1 - c0) u + (c2 - c0) v.
    std::array<std::array<double, 3>, 3> channel;
    for (int k = 0; k < 3; ++k) {
        const QRgba64 c = colour[k].rgba64();
        channel[k] = {double(c.red()), double(c.green()), double(c.blue())};
    }
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double dy = area.top() + y - p[0].y();
        for (int x = 0; x < area.width(); ++x) {
            const double dx = area.left() + x - p[0].x();
            const double u = (dx * (p[2].y() - p[0].y()) - (p[2].x() - p[0].x()) * dy) / det;
            const double v = ((p[1].x() - p[0].x()) * dy - dx * (p[1].y() - p[0].y())) / det;
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const double value = channel[0][c] + (channel[1][c] - channel[0][c]) * u +
                                     (channel[2][c] - channel[0][c]) * v;
                out[c] = int(std::clamp(value, 0.0, 65535.0)) >> 8;
            }
            row[x] = qRgb(out[0], out[1], out[2]);
        }
    }
    return image;
}

}  // namespace

void MetafilePlayer::gradientTriangle(const QPolygonF& triangle,
                                      const std::array<QColor, 3>& colours) {
    const QTransform t = logicalToOutput();
    const QPolygonF out = t.map(triangle);
    QPainterPath p;
    p.addPolygon(out);
    p.closeSubpath();
    const std::optional<Prepared> shape = prepare(p, true, Qt::NoPen);
    if (!shape) return;
    const QRect area = (out.boundingRect() & visibleArea()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (area.isEmpty() ||
        !budget_.charge(std::int64_t(area.width()) * area.height() * PlayBudget::kBitmapPixel))
        return;
    const QImage shaded = shadedTriangle({out[0], out[1], out[2]}, colours, area);
    if (shaded.isNull()) return;
    QBrush brush(shaded);
    brush.setTransform(QTransform::fromTranslate(area.left(), area.top()));
    applyClip();
    drawPrepared(*shape, Qt::NoPen, brush, QPainter::CompositionMode_SourceOver);
}
