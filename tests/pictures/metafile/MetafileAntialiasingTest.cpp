// Where the painter gives up antialiasing for whole pixels, as the system draws them: fills cover
// the whole pixels the system covers (fills that meet along an edge, as bands of a gradient do,
// leave no light seam between them), a thin pen covers one whole row of pixels, a wide pen is a
// whole number of pixels wide, and fills under an outline cover the pixels the system covers. Text
// starts on a whole pixel, and its edges blend with the ground through a gamma, as the system
// smooths text: dark on light comes out lighter and thinner.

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

// One path drawn by the backend on a white image.
QImage drawnOnWhite(QSize size, bool wholePixels, const QPainterPath& path, const QPen& pen,
                    const QBrush& brush, bool antialias = true) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterBackend backend(painter);
        backend.setWholePixelLines(wholePixels);
        backend.drawPath(path, pen, brush, QPainter::CompositionMode_SourceOver, antialias);
    }
    return image;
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

QImage backendText(QImage image, std::optional<QPainterPath> clip = std::nullopt,
                   QColor ink = Qt::black) {
    QPainter painter(&image);
    PainterBackend backend(painter);
    if (clip) backend.setClip(clip);
    TextRun run = waveRun();
    run.color = ink;
    backend.drawText(run);
    return image;
}

TEST(MetafileAntialiasing, FillsCoverWholePixels) {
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
    // A fill that meets nothing covers whole pixels too: its edge at 35.5 takes in the pixel whose
    // centre, at 35, lies inside it, and leaves the next one white.
    EXPECT_EQ(image.pixel(35, 10), qRgb(0, 0, 100));
    EXPECT_EQ(image.pixel(36, 10), qRgb(255, 255, 255));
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
        QPainterPath line(QPointF(row.x, 2));
        line.lineTo(row.x, 18);
        const QImage image =
            drawnOnWhite(QSize(20, 20), row.wholePixels, line,
                         QPen(Qt::black, row.width, Qt::SolidLine, Qt::FlatCap), Qt::NoBrush);
        for (int column = row.firstLit - 1; column <= row.lastLit + 1; ++column) {
            const bool lit = column >= row.firstLit && column <= row.lastLit;
            EXPECT_EQ(qRed(image.pixel(column, 10)), lit ? 0 : 255)
                << row.what << ", column " << column;
        }
    }
}

// A fill covers the pixels whose centres, at whole coordinates on the system, lie inside it: a
// centre on the top or left edge is in, one on the bottom or right edge is out. The points round
// to whole pixels first, in Windows and enhanced metafiles alike. Smoothed or not, it is the same.
TEST(MetafileAntialiasing, FillsCoverThePixelsTheSystemCovers) {
    struct Row {
        const char* what;
        bool wholePixels, antialias;
        double corner;     // the triangle's right-angled corner, at (corner, corner)
        int firstLit;      // the first column lit in each row, and the first row in each column
        int lastDiagonal;  // the last x + y lit
    };
    const Row rows[] = {
        {"whole pixels", true, false, 2, 2, 19},
        {"whole pixels, the points rounded", true, false, 2.4, 2, 19},
        {"enhanced metafiles, the points rounded too", false, false, 2.4, 2, 19},
        {"enhanced metafiles, smoothing asked for", false, true, 2.4, 2, 19},
    };
    for (const Row& row : rows) {
        const double c = row.corner;
        QPainterPath triangle(QPointF(c, c));
        triangle.lineTo(c + 16, c);
        triangle.lineTo(c, c + 16);
        triangle.closeSubpath();
        const QImage image = drawnOnWhite(QSize(24, 24), row.wholePixels, triangle, Qt::NoPen,
                                          Qt::black, row.antialias);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool lit =
                    x >= row.firstLit && y >= row.firstLit && x + y <= row.lastDiagonal;
                ASSERT_EQ(qRed(image.pixel(x, y)), lit ? 0 : 255)
                    << row.what << ", pixel " << x << "," << y;
            }
    }
}

// A fill lies on the same pixels as its outline: where the outline's points round one way, the
// fill's edge does not show beside it.
TEST(MetafileAntialiasing, AFillKeepsWithinItsOutline) {
    QPainterPath box;
    box.addRect(QRectF(QPointF(10.7, 2.7), QPointF(20.3, 12.3)));
    const QImage image =
        drawnOnWhite(QSize(32, 16), false, box, QPen(Qt::black, 1), QColor(Qt::yellow));
    // The outline rounds to columns 11 and 20, rows 3 and 12.
    for (int y = 0; y < 16; ++y)
        for (const int x : {10, 21})
            EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    for (int x = 0; x < 32; ++x)
        for (const int y : {2, 13})
            EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(image.pixel(15, 7), qRgb(255, 255, 0));
    EXPECT_EQ(qRed(image.pixel(11, 7)), 0);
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
            // Straight, a pixel of coverage c is 255 (1 - c); through the gamma of 2.2 it is
            // 255 (1 - c)^(1 / 2.2): solid ink and bare ground stay as they are.
            const int plain = qRed(straight.pixel(x, y)), got = qRed(ours.pixel(x, y));
            const double expected = 255 * std::pow(plain / 255.0, 1 / 2.2);
            EXPECT_NEAR(got, expected, 2.5) << x << "," << y;
            if (got > plain + 10) ++lighter;
        }
    EXPECT_GT(lighter, 10);
}

TEST(MetafileAntialiasing, TextOnATransparentGroundBlendsThroughTheGammaWhereItIsShown) {
    // Shown over a ground that contrasts with its ink, the run looks as if drawn on that ground.
    const struct {
        const char* what;
        QColor ink, ground;
    } cases[] = {{"black on white", Qt::black, Qt::white},
                 {"white on black", Qt::white, Qt::black}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage clear(60, 30, QImage::Format_ARGB32_Premultiplied),
            opaque(60, 30, QImage::Format_RGB32);
        clear.fill(Qt::transparent);
        opaque.fill(c.ground);
        QImage shown = opaque;
        {
            QPainter painter(&shown);
            painter.drawImage(0, 0, backendText(clear, std::nullopt, c.ink));
        }
        const QImage direct = backendText(opaque, std::nullopt, c.ink);
        int partial = 0;
        for (int y = 0; y < clear.height(); ++y)
            for (int x = 0; x < clear.width(); ++x) {
                const int level = qRed(direct.pixel(x, y));
                EXPECT_NEAR(qRed(shown.pixel(x, y)), level, 2) << x << "," << y;
                partial += level > 0 && level < 255;
            }
        EXPECT_GT(partial, 10);
    }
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
