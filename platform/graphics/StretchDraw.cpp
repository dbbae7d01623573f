#include "platform/graphics/StretchDraw.h"

#include <QPaintDevice>
#include <QPainter>
#include <cstring>
#include <vector>

#include "platform/graphics/DisplayDepth.h"

namespace {
// The source index whose centre is nearest the centre of destination index i.
inline int sourceIndex(std::int64_t i, std::int64_t sourceLength, std::int64_t targetLength) {
    return int(((2 * i + 1) * sourceLength) / (2 * targetLength));
}

// The part of target (in painter coordinates) that can reach the device.
QRect visiblePart(QPainter& canvas, const QRect& target) {
    QRect visible = target;
    if (QPaintDevice* device = canvas.device()) {
        const QTransform& toDevice = canvas.deviceTransform();
        const qreal ratio = device->devicePixelRatioF();
        const QRect bounds(-int(toDevice.dx()), -int(toDevice.dy()),
                           int(device->width() * ratio + 0.5), int(device->height() * ratio + 0.5));
        visible &= bounds;
    }
    if (canvas.hasClipping()) visible &= canvas.clipBoundingRect().toAlignedRect();
    return visible;
}

// Keeps or drops whole rows and columns: pixel (x, y) of the scaled picture is the source pixel
// nearest its centre. Only the visible part is built.
QImage scaleByDropping(const QImage& image, const QSize& targetSize, const QRect& part) {
    QImage scaled(part.size(), image.format());
    if (scaled.isNull()) return scaled;
    if (image.format() == QImage::Format_Indexed8) scaled.setColorTable(image.colorTable());
    const int bytesPerPixel = image.depth() / 8;
    std::vector<int> columns(std::size_t(part.width()));
    for (int x = 0; x < part.width(); ++x)
        columns[std::size_t(x)] =
            sourceIndex(part.left() + x, image.width(), targetSize.width()) * bytesPerPixel;
    int previousRow = -1;
    for (int y = 0; y < part.height(); ++y) {
        const int row = sourceIndex(part.top() + y, image.height(), targetSize.height());
        std::uint8_t* out = scaled.scanLine(y);
        if (row == previousRow) {
            std::memcpy(out, scaled.constScanLine(y - 1),
                        std::size_t(part.width()) * bytesPerPixel);
            continue;
        }
        previousRow = row;
        const std::uint8_t* in = image.constScanLine(row);
        for (int x = 0; x < part.width(); ++x, out += bytesPerPixel)
            std::memcpy(out, in + columns[std::size_t(x)], std::size_t(bytesPerPixel));
    }
    return scaled;
}
}  // namespace

bool StretchDrawAverages(int displayBitsPerPixel, int bitmapBitsPerPixel) {
    return displayBitsPerPixel <= 8 && bitmapBitsPerPixel > displayBitsPerPixel;
}

void StretchDrawBitmap(QPainter& canvas, const QRect& rect, const QImage& image,
                       int bitmapBitsPerPixel) {
    if (image.isNull() || rect.isEmpty()) return;
    if (rect.size() == image.size()) {
        canvas.drawImage(rect.topLeft(), image);
        return;
    }
    const int bits = bitmapBitsPerPixel > 0 ? bitmapBitsPerPixel : image.depth();
    const bool plainDevice = canvas.deviceTransform().type() <= QTransform::TxTranslate;
    if (StretchDrawAverages(DisplayBitsPerPixel(), bits) || !plainDevice ||
        image.depth() % 8 != 0) {
        // Averaging, or a scaled or rotated painter where pixels are not device pixels: let
        // the paint engine resample.
        canvas.save();
        canvas.setRenderHint(QPainter::SmoothPixmapTransform,
                             StretchDrawAverages(DisplayBitsPerPixel(), bits));
        canvas.drawImage(rect, image);
        canvas.restore();
        return;
    }
    const QRect visible = visiblePart(canvas, rect);
    if (visible.isEmpty()) return;
    const QImage scaled = scaleByDropping(image, rect.size(), visible.translated(-rect.topLeft()));
    canvas.drawImage(visible.topLeft(), scaled);
}
