// On a screen scaled by 2 (this test runs with QT_SCALE_FACTOR=2) the program's pixel art is
// drawn with each picture pixel as a 2 x 2 square of its own colour: button glyphs, the pictures
// of the file list and the drive box, and the program icon in the caption bar.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "platform/controls/BrowsePictures.h"
#include "platform/controls/ClassicLook.h"
#include "platform/controls/PixelArt.h"
#include "platform/controls/TBitBtn.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TGradientCaption.h"

namespace {
const QColor kOlive(128, 128, 0);

// Red and green in a checkerboard: any smoothing mixes them.
QImage checkerboard() {
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image.setPixelColor(x, y, (x + y) % 2 ? Qt::red : Qt::green);
    return image;
}

// Every opaque pixel of art is a factor x factor square of its colour at origin (device pixels).
::testing::AssertionResult drawnWhole(const QImage& shot, QPoint origin, const QImage& art,
                                      int factor) {
    int opaque = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const QColor want = art.pixelColor(x, y);
            if (want.alpha() != 255) continue;
            ++opaque;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const QPoint at = origin + QPoint(x * factor + dx, y * factor + dy);
                    const QColor got = shot.pixelColor(at);
                    if (got.rgb() != want.rgb())
                        return ::testing::AssertionFailure()
                               << "art pixel " << x << "," << y << " is "
                               << want.name().toStdString() << ", device pixel " << at.x() << ","
                               << at.y() << " is " << got.name().toStdString();
                }
        }
    if (opaque == 0) return ::testing::AssertionFailure() << "the art has no opaque pixel";
    return ::testing::AssertionSuccess();
}

QImage grabbed(QWidget& widget) {
    const QPixmap shot = widget.grab();
    EXPECT_EQ(shot.devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    return shot.toImage();
}

class PixelArt : public ::testing::Test {
protected:
    PixelArt() { applyClassicLook(); }
};
}  // namespace

TEST_F(PixelArt, ButtonGlyphsAreDoubledPixelForPixel) {
    QImage twoImages(32, 16, QImage::Format_RGB32);
    twoImages.fill(Qt::blue);
    QPainter(&twoImages).drawImage(0, 0, checkerboard());
    twoImages.setPixelColor(0, 15, kOlive);  // the transparent colour
    TBitBtn button("A&dd");
    button.resize(75, 25);
    button.SetGlyph(twoImages);
    const QImage art = button.enabledGlyph().toImage();
    EXPECT_TRUE(drawnWhole(grabbed(button), button.glyphRect().topLeft() * 2, art, 2));
}

TEST_F(PixelArt, FileListPicturesAreDoubledPixelForPixel) {
    QTemporaryDir dir;
    QFile file(dir.filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TFileListBox list;
    list.resize(140, 100);
    list.SetMask("*.jpg");
    list.SetDirectory(QDir(dir.path()).absolutePath().toStdString());
    ASSERT_EQ(list.Count(), 1);
    // The row's picture sits 2 px in from the row's left edge.
    const QRect row = list.visualRect(list.model()->index(0, 0));
    const QPoint origin = list.viewport()->mapTo(&list, row.topLeft() + QPoint(2, 0)) * 2;
    EXPECT_TRUE(drawnWhole(grabbed(list), origin, browsePicture::document().toImage(), 2));
}

TEST_F(PixelArt, TheCaptionShowsTheProgramIconsLargerImageOnePixelForOne) {
    const QIcon program(QStringLiteral(PIXANE_SOURCE_DIR "/resources/MAINICON.ico"));
    ASSERT_TRUE(program.availableSizes().contains(QSize(32, 32)));
    QWidget window;
    window.setWindowIcon(program);
    TGradientCaption caption(&window);
    caption.resize(200, TGradientCaption::kBarHeight);
    const QImage art = program.pixmap(QSize(32, 32), 1.0).toImage();
    EXPECT_TRUE(drawnWhole(grabbed(caption), caption.iconRect().topLeft() * 2, art, 1));
}

TEST_F(PixelArt, IconsForTheDriveBoxHoldTheArtAtWholeFactors) {
    const QPixmap art = QPixmap::fromImage(checkerboard());
    const QIcon icon = pixelArtIcon(art);
    QImage shot(QSize(16, 16) * 2, QImage::Format_ARGB32);
    shot.setDevicePixelRatio(2);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    EXPECT_TRUE(drawnWhole(shot, QPoint(0, 0), checkerboard(), 2));
}

TEST_F(PixelArt, AtScalesThatAreNotWholeTheArtKeepsWholeSquaresInsideItsBox) {
    // 1.5: enlarged once (not 1.5 times), centred in the 24 device pixels of a 16 pixel box.
    QImage shot(QSize(24, 24), QImage::Format_ARGB32);
    shot.setDevicePixelRatio(1.5);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    drawPixelArt(painter, QRect(0, 0, 16, 16), QPixmap::fromImage(checkerboard()));
    painter.end();
    EXPECT_TRUE(drawnWhole(shot, QPoint(4, 4), checkerboard(), 1));
    EXPECT_EQ(shot.pixelColor(3, 3).alpha(), 0);
}
