#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "pictures/TPicture.h"
#include "platform/controls/TImage.h"
#include "tests/pictures/SolidGraphic.h"
#include "tests/support/FakeMessageBoxes.h"

namespace {
// A black 40 x 30 surface with one image control on it at (5, 5), 20 x 10.
struct Surface {
    QTemporaryDir dir;
    QWidget window;
    TImage* image;
    Surface() {
        window.resize(40, 30);
        window.setAutoFillBackground(true);
        QPalette black = window.palette();
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        image = new TImage(&window);
        image->SetBounds(5, 5, 20, 10);
    }
    std::string solid(int w, int h, const char* flag = "") {
        return writeSolid(dir.path().toStdString(), "p.solid", w, h, "#ff0000", flag);
    }
    // The red area of the rendered surface.
    QRect redArea() {
        const QImage shot = window.grab().toImage();
        QRect area;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == Qt::red) area |= QRect(x, y, 1, 1);
        return area;
    }
};
}  // namespace

TEST(TImage, DrawsAtNaturalSizeClippedByTheControlOrStretchedOrCentred) {
    Surface s;
    s.image->Picture()->LoadFromFile(s.solid(8, 30));
    EXPECT_EQ(s.redArea(), QRect(5, 5, 8, 10));  // clipped at the control's bottom
    s.image->SetCenter(true);
    EXPECT_EQ(s.redArea(), QRect(11, 5, 8, 10));  // (20 - 8) / 2 across, -10 down, clipped
    s.image->SetStretch(true);
    EXPECT_EQ(s.redArea(), QRect(5, 5, 20, 10));
    s.image->Picture()->Clear();
    EXPECT_EQ(s.redArea(), QRect());
}

TEST(TImage, AutoSizeTakesThePictureSizeWhenThePictureOrStretchChanges) {
    Surface s;
    s.image->SetAutoSize(true);
    s.image->Picture()->LoadFromFile(s.solid(7, 3));
    EXPECT_EQ(QSize(s.image->Width(), s.image->Height()), QSize(7, 3));
    s.image->SetAutoSize(false);
    s.image->SetBounds(0, 0, 30, 20);
    s.image->SetAutoSize(true);
    EXPECT_EQ(QSize(s.image->Width(), s.image->Height()), QSize(7, 3));
    s.image->SetBounds(0, 0, 30, 20);
    s.image->SetStretch(true);
    EXPECT_EQ(QSize(s.image->Width(), s.image->Height()), QSize(7, 3));
    TPicture empty;
    s.image->Picture()->Assign(&empty);
    EXPECT_EQ(QSize(s.image->Width(), s.image->Height()), QSize(0, 0));
}

TEST(TImage, ADrawFailureIsReportedOnceAfterThePaint) {
    FakeMessageBoxes boxes;
    Surface s;
    s.image->Picture()->LoadFromFile(s.solid(8, 4, "fail-draw"));
    EXPECT_EQ(s.redArea(), QRect());
    EXPECT_TRUE(boxes.shown.empty());  // nothing modal inside the paint
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "JPEG error #61.");
    EXPECT_EQ(s.redArea(), QRect(5, 5, 8, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), 1u);
}
