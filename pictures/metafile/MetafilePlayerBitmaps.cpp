#include <QLinearGradient>
#include <cmath>

#include "pictures/metafile/MetafilePlayer.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/RasterOps.h"

using namespace playerGeometry;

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
