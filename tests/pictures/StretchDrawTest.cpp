// The drawing rule of decoded bitmaps: plain copy at natural size, whole rows and columns kept
// or dropped when scaled, averaging only where a shallow display shows a deeper bitmap.

#include <gtest/gtest.h>

#include <QPainter>
#include <set>

#include "pictures/DisplayDepth.h"
#include "pictures/StretchDraw.h"
#include "tests/pictures/JpegFixtures.h"

namespace {
// Every pixel a different colour.
QImage distinctPixels(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(x * 20, y * 20, 100));
    return image;
}

QImage drawInto(const QImage& image, const QSize& canvasSize, const QRect& rect,
                const QPoint& translation = {}) {
    QImage canvas(canvasSize, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    painter.translate(translation);
    stretchDrawBitmap(painter, rect, image);
    return canvas;
}
}  // namespace

TEST(StretchDraw, AveragesOnlyWhenAShallowDisplayShowsADeeperBitmap) {
    const struct {
        int display, bitmap;
        bool averages;
    } cases[] = {{32, 24, false}, {32, 8, false}, {16, 24, false}, {8, 24, true},
                 {8, 8, false},   {4, 8, true},   {8, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(stretchDrawAverages(c.display, c.bitmap), c.averages)
            << c.display << " / " << c.bitmap;
}

TEST(StretchDraw, NaturalSizeIsAPlainCopy) {
    const QImage image = distinctPixels(7, 5);
    const QImage canvas = drawInto(image, {9, 8}, QRect(2, 3, 7, 5));
    EXPECT_EQ(imageDifference(canvas.copy(2, 3, 7, 5), image), "");
    EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::magenta));
}

TEST(StretchDraw, ScalingKeepsOrDropsWholeRowsAndColumns) {
    const QImage image = distinctPixels(6, 4);
    for (const QSize& size :
         {QSize(3, 2), QSize(4, 3), QSize(13, 9), QSize(6, 1), QSize(600, 300)}) {
        const QImage canvas = drawInto(image, size, QRect(QPoint(0, 0), size));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Source pixel nearest the centre of the target pixel.
                const int sx = (2 * x + 1) * image.width() / (2 * size.width());
                const int sy = (2 * y + 1) * image.height() / (2 * size.height());
                ASSERT_EQ(canvas.pixel(x, y), image.pixel(sx, sy))
                    << size.width() << "x" << size.height() << " at " << x << "," << y;
            }
    }
}

TEST(StretchDraw, PartlyVisibleTargetDrawsTheSamePixelsWhereItShows) {
    // Off the canvas at the top left, through a translated painter.
    const QImage image = distinctPixels(10, 10);
    const QImage whole = drawInto(image, {25, 25}, QRect(0, 0, 25, 25));
    const QImage shifted = drawInto(image, {15, 15}, QRect(-5, -8, 25, 25), QPoint(-5, -2));
    EXPECT_EQ(imageDifference(shifted, whole.copy(10, 10, 15, 15)), "");
}

TEST(StretchDraw, ShallowDisplayAveragesADeeperBitmap) {
    QImage image(2, 1, QImage::Format_RGB888);
    image.setPixelColor(0, 0, Qt::black);
    image.setPixelColor(1, 0, Qt::white);
    setDisplayBitsPerPixelOverride(8);
    const QImage canvas = drawInto(image, {7, 1}, QRect(0, 0, 7, 1));
    setDisplayBitsPerPixelOverride(std::nullopt);
    std::set<QRgb> colours;
    for (int x = 0; x < 7; ++x) colours.insert(canvas.pixel(x, 0));
    EXPECT_GT(colours.size(), 2u) << "no grey between black and white";
}

TEST(StretchDraw, PaletteBitmapsKeepTheirColours) {
    QImage image(2, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    image.fill(0);
    image.setPixel(1, 1, 1);
    const QImage canvas = drawInto(image, {4, 4}, QRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(0, 0, 255));
}
