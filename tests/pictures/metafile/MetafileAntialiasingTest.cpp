// Where the painter gives up antialiasing for whole pixels, as the system draws them: fills that
// meet along an edge, as bands of a gradient do, leave no light seam between them (edges that
// meet nothing stay antialiased), a thin pen covers one whole row of pixels, and a wide pen is a
// whole number of pixels wide. Text starts on a whole pixel, and its edges blend with the ground
// through a gamma, as the system smooths text: dark on light comes out lighter and thinner.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "pictures/metafile/PainterBackend.h"

namespace {

QPainterPath box(double left, double right) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(left, 0), QPointF(right, 20)));
    return p;
}

TextRun waveRun() {
    TextRun run;
    run.text = QStringLiteral("Wave");
    run.font = QFont(QStringLiteral("Liberation Sans"));
    run.font.setPixelSize(16);
    run.origin = QPointF(5, 20);
    run.color = Qt::black;
    return run;
}

// The run as the painter draws it, with a straight blend of its edge coverage.
QImage straightText(QImage image) {
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const TextRun run = waveRun();
    painter.setFont(run.font);
    painter.setPen(run.color);
    painter.drawText(run.origin, run.text);
    return image;
}

QImage backendText(QImage image, std::optional<QPainterPath> clip = std::nullopt) {
    QPainter painter(&image);
    PainterBackend backend(painter);
    if (clip) backend.setClip(clip);
    backend.drawText(waveRun());
    return image;
}

TEST(MetafileAntialiasing, AbuttingFillsCoverTheirSharedEdge) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterBackend backend(painter);
        const auto mode = QPainter::CompositionMode_SourceOver;
        backend.drawPath(box(0, 10.5), Qt::NoPen, QColor(0, 0, 200), mode, true);
        backend.drawPath(box(10.5, 20.5), Qt::NoPen, QColor(0, 0, 100), mode, true);
        backend.drawPath(box(30, 35.5), Qt::NoPen, QColor(0, 0, 100), mode, true);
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

TEST(MetafileAntialiasing, ThinPensCoverTheWholePixelsTheirPointsRoundTo) {
    for (const double y : {5.3, 4.6}) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PainterBackend backend(painter);
            QPainterPath line(QPointF(2.2, y));
            line.lineTo(15.7, y);
            backend.drawPath(line, QPen(Qt::black, 1), Qt::NoBrush,
                             QPainter::CompositionMode_SourceOver, true);
        }
        for (int x = 2; x < 16; ++x) {
            EXPECT_EQ(qRed(image.pixel(x, 5)), 0) << "y " << y << " x " << x;
            EXPECT_EQ(qRed(image.pixel(x, 4)), 255) << "y " << y << " x " << x;
            EXPECT_EQ(qRed(image.pixel(x, 6)), 255) << "y " << y << " x " << x;
        }
    }
}

TEST(MetafileAntialiasing, WidePensAreAWholeNumberOfPixelsWide) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterBackend backend(painter);
        backend.setWholePixelLines(true);
        QPainterPath line(QPointF(2, 5));
        line.lineTo(15, 5);
        backend.drawPath(line, QPen(Qt::black, 2.4), Qt::NoBrush,
                         QPainter::CompositionMode_SourceOver, true);
    }
    for (int row = 3; row < 7; ++row)
        EXPECT_EQ(qRed(image.pixel(8, row)), row == 4 || row == 5 ? 0 : 255) << "row " << row;
}

// A wide pen covers the pixels whose centres lie within half its width of its line, the system's
// pixel centres being at whole coordinates. On whole pixels (Windows metafiles) the line's points
// round first, and an even width covers one pixel fewer right of the line than left of it.
TEST(MetafileAntialiasing, WidePensCoverThePixelsTheSystemCovers) {
    struct Row {
        const char* what;
        bool wholePixels;
        double x, width;
        int firstLit, lastLit;
    };
    const Row rows[] = {
        {"whole pixels, odd width", true, 10, 3, 9, 11},
        {"whole pixels, even width", true, 10, 4, 8, 11},
        {"whole pixels, the line's point rounded", true, 10.4, 3, 9, 11},
        {"fractions of a pixel, odd width", false, 10, 3, 9, 11},
    };
    for (const Row& row : rows) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PainterBackend backend(painter);
            backend.setWholePixelLines(row.wholePixels);
            QPainterPath line(QPointF(row.x, 2));
            line.lineTo(row.x, 18);
            backend.drawPath(line, QPen(Qt::black, row.width, Qt::SolidLine, Qt::FlatCap),
                             Qt::NoBrush, QPainter::CompositionMode_SourceOver, true);
        }
        for (int column = row.firstLit - 1; column <= row.lastLit + 1; ++column) {
            const bool lit = column >= row.firstLit && column <= row.lastLit;
            EXPECT_EQ(qRed(image.pixel(column, 10)), lit ? 0 : 255)
                << row.what << ", column " << column;
        }
    }
}

TEST(MetafileAntialiasing, TextStartsOnAWholePixel) {
    const auto draw = [](QPointF origin) {
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterBackend backend(painter);
        TextRun run = waveRun();
        run.origin = origin;
        backend.drawText(run);
        return image;
    };
    EXPECT_EQ(draw(QPointF(5.3, 20.4)), draw(QPointF(5, 20)));
    EXPECT_NE(draw(QPointF(5.6, 20)), draw(QPointF(5, 20)));
}

TEST(MetafileAntialiasing, TextEdgesBlendThroughAGammaOnAnOpaqueGround) {
    QImage white(60, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage straight = straightText(white), ours = backendText(white);
    int lighter = 0;
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x) {
            // Straight, a pixel of coverage c is 255 (1 - c); through the gamma of 1.4 it is
            // 255 (1 - c)^(1 / 1.4): solid ink and bare ground stay as they are.
            const int plain = qRed(straight.pixel(x, y)), got = qRed(ours.pixel(x, y));
            const double expected = 255 * std::pow(plain / 255.0, 1 / 1.4);
            EXPECT_NEAR(got, expected, 2.5) << x << "," << y;
            if (got > plain + 10) ++lighter;
        }
    EXPECT_GT(lighter, 10);
}

TEST(MetafileAntialiasing, TextOnATransparentGroundIsLaidOverItStraight) {
    QImage clear(60, 30, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    const QImage straight = straightText(clear), ours = backendText(clear);
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            EXPECT_LE(std::abs(qAlpha(ours.pixel(x, y)) - qAlpha(straight.pixel(x, y))), 1)
                << x << "," << y;
}

TEST(MetafileAntialiasing, TextKeepsToTheClip) {
    QImage white(60, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainterPath left;
    left.addRect(0, 0, 15, 30);
    const QImage ours = backendText(white, left), whole = backendText(white);
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x)
            EXPECT_EQ(ours.pixel(x, y), x < 15 ? whole.pixel(x, y) : white.pixel(x, y))
                << x << "," << y;
}

TEST(MetafileAntialiasing, TextFarBeyondTheRangeOfIntDrawsNothing) {
    QImage white(60, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage image = white;
    {
        QPainter painter(&image);
        PainterBackend backend(painter);
        TextRun run = waveRun();
        run.origin = QPointF(-3e9, 4e9);
        backend.drawText(run);
    }
    EXPECT_EQ(image, white);
}

}  // namespace
