// Fills that meet along an edge, as bands of a gradient do, leave no light seam between them;
// edges that meet nothing stay antialiased.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/graphics/metafile/PainterBackend.h"

namespace {

QPainterPath box(double left, double right) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(left, 0), QPointF(right, 20)));
    return p;
}

TEST(MetafileSeams, AbuttingFillsCoverTheirSharedEdge) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterBackend backend(painter);
        const auto mode = QPainter::CompositionMode_SourceOver;
        backend.drawPath(box(0, 10.5), Qt::NoPen, QColor(0, 0, 200), mode);
        backend.drawPath(box(10.5, 20.5), Qt::NoPen, QColor(0, 0, 100), mode);
        backend.drawPath(box(30, 35.5), Qt::NoPen, QColor(0, 0, 100), mode);
    }
    for (int x = 0; x < 20; ++x) {
        const QRgb pixel = image.pixel(x, 10);
        EXPECT_EQ(qRed(pixel), 0) << "x " << x;
        EXPECT_TRUE(qBlue(pixel) == 200 || qBlue(pixel) == 100) << "x " << x;
    }
    // A fill that meets nothing keeps its antialiased edge: half covered at 35.5.
    EXPECT_GT(qRed(image.pixel(35, 10)), 60);
    EXPECT_LT(qRed(image.pixel(35, 10)), 200);
}

}  // namespace
