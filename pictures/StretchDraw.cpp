#include "pictures/StretchDraw.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#include "pictures/DisplayDepth.h"

namespace {
// The source index whose centre is nearest the centre of destination index i.
inline int sourceIndex(std::int64_t i, std::int64_t sourceLength, std::int64_t targetLength) {
    return int(((2 * i + 1) * sourceLength) / (2 * targetLength));
}

}  // namespace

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

namespace {

// Formats read straight from their bytes below; others go through the paint engine.
bool readable(QImage::Format format) {
    return format == QImage::Format_RGB888 || format == QImage::Format_Indexed8 ||
           format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// One row of opaque pixels: out[x] = the source pixel at columns[x] of row in.
template <class Pixel>
void fillRow(const std::uint8_t* in, const std::vector<int>& columns, QRgb* out, Pixel pixel) {
    for (std::size_t x = 0; x < columns.size(); ++x) out[x] = 0xff000000u | pixel(in, columns[x]);
}

// Keeps or drops whole rows and columns: pixel (x, y) of the scaled picture is the source pixel
// nearest its centre. Only part of the scaled picture is built, as opaque 32-bit pixels, which
// the paint engine then copies without conversion.
QImage scaleByDropping(const QImage& image, const QSize& targetSize, const QRect& part) {
    QImage scaled(part.size(), QImage::Format_RGB32);
    if (scaled.isNull()) return scaled;
    std::vector<int> columns(std::size_t(part.width()));
    for (int x = 0; x < part.width(); ++x)
        columns[std::size_t(x)] = sourceIndex(part.left() + x, image.width(), targetSize.width());
    QList<QRgb> palette = image.colorTable();
    palette.resize(256, 0);  // indexes past the table show black
    int previousRow = -1;
    for (int y = 0; y < part.height(); ++y) {
        const int row = sourceIndex(part.top() + y, image.height(), targetSize.height());
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        if (row == previousRow) {
            std::memcpy(out, scaled.constScanLine(y - 1), std::size_t(part.width()) * 4);
            continue;
        }
        previousRow = row;
        const std::uint8_t* in = image.constScanLine(row);
        switch (image.format()) {
            case QImage::Format_RGB888:
                fillRow(in, columns, out, [](const std::uint8_t* p, int x) {
                    p += 3 * x;
                    return QRgb(p[0]) << 16 | QRgb(p[1]) << 8 | QRgb(p[2]);
                });
                break;
            case QImage::Format_Indexed8:
                fillRow(in, columns, out,
                        [&palette](const std::uint8_t* p, int x) { return palette[p[x]]; });
                break;
            default:  // RGB32, ARGB32: alpha is not looked at, the picture is opaque
                fillRow(in, columns, out, [](const std::uint8_t* p, int x) {
                    return reinterpret_cast<const QRgb*>(p)[x];
                });
                break;
        }
    }
    return scaled;
}
}  // namespace

QImage stretchedBitmap(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty() || !readable(image.format())) return {};
    return scaleByDropping(image, size, QRect(QPoint(0, 0), size));
}

void drawOpaqueCopy(QPainter& canvas, const QPointF& at, const QImage& image) {
    const auto opaqueAlike = [](QImage::Format format) {
        return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
               format == QImage::Format_ARGB32_Premultiplied;
    };
    QImage::Format label = image.format();
    if (const QPaintEngine* engine = canvas.paintEngine())
        if (const auto* device = dynamic_cast<const QImage*>(engine->paintDevice()))
            if (opaqueAlike(device->format()) && opaqueAlike(label)) label = device->format();
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    if (label == image.format())
        canvas.drawImage(at, image);
    else  // the same bytes, read in place
        canvas.drawImage(at, QImage(image.constBits(), image.width(), image.height(),
                                    image.bytesPerLine(), label));
    canvas.restore();
}

bool stretchDrawAverages(int displayBitsPerPixel, int bitmapBitsPerPixel) {
    return displayBitsPerPixel <= 8 && bitmapBitsPerPixel > displayBitsPerPixel;
}

void stretchDrawBitmap(QPainter& canvas, const QRect& rect, const QImage& image,
                       int bitmapBitsPerPixel) {
    if (image.isNull() || rect.isEmpty()) return;
    if (rect.size() == image.size() && !readable(image.format())) {
        canvas.drawImage(rect.topLeft(), image);
        return;
    }
    const int bits = bitmapBitsPerPixel > 0 ? bitmapBitsPerPixel : image.depth();
    const bool plainDevice = canvas.deviceTransform().type() <= QTransform::TxTranslate;
    const bool averages =
        rect.size() != image.size() && stretchDrawAverages(displayBitsPerPixel(), bits);
    if (averages || !plainDevice || !readable(image.format())) {
        // Averaging, or a scaled or rotated painter where pixels are not device pixels: let
        // the paint engine resample.
        canvas.save();
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, averages);
        canvas.drawImage(rect, image);
        canvas.restore();
        return;
    }
    const QRect visible = visiblePart(canvas, rect);
    if (visible.isEmpty()) return;
    // In bands, so that the scaled copy never costs more than a few hundred kilobytes.
    const int bandRows = std::max(1, (256 * 1024) / std::max(1, visible.width() * 4));
    for (int top = visible.top(); top <= visible.bottom(); top += bandRows) {
        const QRect band(visible.left(), top, visible.width(),
                         std::min(bandRows, visible.bottom() + 1 - top));
        canvas.drawImage(band.topLeft(),
                         scaleByDropping(image, rect.size(), band.translated(-rect.topLeft())));
    }
}
