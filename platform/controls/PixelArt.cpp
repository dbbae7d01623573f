#include "platform/controls/PixelArt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// A little slack, so that a ratio of 1.9999 still counts as 2.
constexpr qreal kSlack = 1e-6;

QPixmap enlarged(const QPixmap& art, int factor) {
    if (factor == 1) return art;
    return QPixmap::fromImage(
        art.toImage().scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

qreal deviceRatio(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// How many times the side fits the box's side in device pixels; at least once.
int wholeFactor(int boxSide, qreal ratio, int artSide) {
    return std::max(1, static_cast<int>(std::floor(boxSide * ratio / artSide + kSlack)));
}
}  // namespace

void drawPixelArt(QPainter& painter, const QRect& box, const QPixmap& art) {
    if (art.isNull()) return;
    const qreal ratio = deviceRatio(painter);
    const int factor = std::min(wholeFactor(box.width(), ratio, art.width()),
                                wholeFactor(box.height(), ratio, art.height()));
    QPixmap shown = enlarged(art, factor);
    // One pixel of the enlargement per device pixel: the painter scales it no further.
    shown.setDevicePixelRatio(ratio);
    const QSizeF logical = QSizeF(shown.size()) / ratio;
    // Centred, on a whole device pixel, so that the copy is not resampled at an offset.
    const qreal left = std::round((box.left() + (box.width() - logical.width()) / 2) * ratio);
    const qreal top = std::round((box.top() + (box.height() - logical.height()) / 2) * ratio);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QPointF(left / ratio, top / ratio), shown);
    painter.restore();
}

void drawPixelArt(QPainter& painter, const QRect& box, const QIcon& icon) {
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) return;
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    const qreal ratio = deviceRatio(painter);
    QSize chosen = sizes.front();
    for (const QSize& size : sizes)
        if (size.width() <= box.width() * ratio + kSlack &&
            size.height() <= box.height() * ratio + kSlack)
            chosen = size;
    drawPixelArt(painter, box, icon.pixmap(chosen, 1.0));
}

QIcon pixelArtIcon(const QPixmap& art) {
    QIcon icon;
    for (int factor = 1; factor <= 4; ++factor) icon.addPixmap(enlarged(art, factor));
    return icon;
}
