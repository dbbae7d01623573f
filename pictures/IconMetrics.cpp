#include "pictures/IconMetrics.h"

#include <QPainter>

QImage standardApplicationIcon() {
    const QSize size = standardIconSize();
    QImage icon(size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    const int w = size.width(), h = size.height();
    const QRect window(w / 16, h / 8, w - w / 8, h - h / 4);
    p.fillRect(window, Qt::white);
    p.fillRect(QRect(window.left(), window.top(), window.width(), h / 8), QColor(0, 0, 128));
    p.setPen(Qt::black);
    p.drawRect(window.adjusted(0, 0, -1, -1));
    return icon;
}
