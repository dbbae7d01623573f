// Picture buttons: the two-image glyph with its transparent colour, the picture left of the
// caption and both centred, and the disabled image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/controls/ClassicLook.h"
#include "platform/controls/TBitBtn.h"

namespace {
const QColor kOlive(128, 128, 0);  // the bottom-left pixel: transparent

// Enabled half red, disabled half blue, each with a transparent bottom-left corner.
QImage twoImages(int size) {
    QImage image(2 * size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size, size, Qt::red);
    painter.fillRect(size, 0, size, size, Qt::blue);
    painter.end();
    image.setPixelColor(0, size - 1, kOlive);
    image.setPixelColor(size, size - 1, kOlive);
    return image;
}

QColor at(QWidget& w, QPoint p) { return w.grab().toImage().pixelColor(p); }

// Flat button faces, as on the desktop the program draws.
class BitBtn : public ::testing::Test {
protected:
    BitBtn() { applyClassicLook(); }
};
}  // namespace

TEST_F(BitBtn, PictureLeftOfTheCaptionFourPixelsApartBothCentred) {
    TBitBtn button("A&dd");
    button.resize(75, 25);
    button.SetGlyph(twoImages(16));
    const QRect glyph = button.glyphRect();
    const QRect caption = button.captionRect();
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_EQ(caption.left() - glyph.right() - 1, TBitBtn::kGlyphSpacing);
    EXPECT_EQ(caption.width(), button.fontMetrics().horizontalAdvance("Add"));
    // Centred together: the margins either side differ by the rounding pixel at most.
    EXPECT_LE(std::abs(glyph.left() - (button.width() - 1 - caption.right())), 1);
    EXPECT_EQ(glyph.top(), (25 - 16) / 2);
}

TEST_F(BitBtn, EnabledAndDisabledImagesWithTheCornerColourTransparent) {
    TBitBtn button("E&xit");
    button.resize(75, 25);
    button.SetGlyph(twoImages(18));
    const QRect glyph = button.glyphRect();
    const QColor face = at(button, QPoint(glyph.left() - 2, glyph.center().y()));
    EXPECT_EQ(at(button, glyph.center()), QColor(Qt::red));
    // Every pixel of the corner's colour is transparent, wherever it lies.
    EXPECT_EQ(at(button, glyph.bottomLeft()), face);
    button.setEnabled(false);
    EXPECT_EQ(at(button, glyph.center()), QColor(Qt::blue));
    EXPECT_EQ(at(button, glyph.bottomLeft()), face);
}
