/*
 * Checks how large the show makes a slide and where it puts it, then checks the arithmetic on its
 * own. Each placement case writes a picture of a given size, starts a show of that one entry and
 * compares the rectangle of Image1 with numbers worked out beforehand. Pictures without width have
 * a suite of their own, because fitting them fails and the show has to carry on. The last test
 * calls the rounding and fitting functions directly, which tells an arithmetic error from one in
 * the show.
 */
#include "show/FitToScreen.h"
#include "tests/show/ShowWindows.h"

namespace {
// The last four fields are the expected rectangle. Left and top are half the margin, (1024 - 800)
// / 2 = 112, and turn negative where the picture is larger than the screen and gets cropped.
struct PlacementCase {
    int pictureWidth, pictureHeight;
    bool shrink;
    int width, height, left, top;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.pictureWidth << "x" << c.pictureHeight << (c.shrink ? " shrunk" : " natural");
}

class Placement : public ShowWindows, public ::testing::WithParamInterface<PlacementCase> {};
}  // namespace

// On the 1024 x 768 screen of the tests.
TEST_P(Placement, PlacesTheSlideCentredAtNaturalSizeOrShrunkIntoTheScreen) {
    const PlacementCase& c = GetParam();
    // The arguments are repeat, shrink, timer and seconds.
    options(false, c.shrink, true, 5);
    list({writeSolid(dir.path().toStdString(), "p.solid", c.pictureWidth, c.pictureHeight)});
    show();
    const TImage& image = *frmProjector->Image1;
    EXPECT_EQ(QRect(image.Left(), image.Top(), image.Width(), image.Height()),
              QRect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(image.Stretch(), c.shrink);
    EXPECT_EQ(image.AutoSize(), !c.shrink);
    if (c.shrink) {
        EXPECT_EQ(QSize(frmSelector->FitWidth, frmSelector->FitHeight), QSize(c.width, c.height));
    }
    // However small the result, the slide counts as shown.
    EXPECT_TRUE(projectorUp());
    EXPECT_TRUE(timerArmed());
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ShowSteps, Placement,
    ::testing::Values(PlacementCase{800, 600, true, 800, 600, 112, 84},
                      PlacementCase{1600, 1200, true, 1024, 768, 0, 0},
                      PlacementCase{1280, 1024, true, 960, 768, 32, 0},
                      PlacementCase{500, 2000, true, 192, 768, 416, 0},
                      PlacementCase{3000, 1000, true, 1024, 341, 0, 213},    // height, then width
                      PlacementCase{2048, 5, true, 1024, 2, 0, 383},         // 2.5 goes to 2
                      PlacementCase{2048, 7, true, 1024, 4, 0, 382},         // 3.5 goes to 4
                      PlacementCase{2048, 1, true, 1024, 0, 0, 384},         // 0.5 goes to 0
                      PlacementCase{320, 200, true, 320, 200, 352, 284},     // never enlarged
                      PlacementCase{1100, 869, false, 1100, 869, -38, -50},  // -50.5 -> -50
                      PlacementCase{923, 100, false, 923, 100, 50, 334},     // 101 px of margin
                      PlacementCase{0, 5, false, 0, 5, 512, 381}));

namespace {
// The height decides the message: in floating point 5 / 0 is a division by zero, while 0 / 0 is an
// invalid operation.
struct ZeroWidthCase {
    int height;
    const char* message;
};
class ZeroWidth : public ShowWindows, public ::testing::WithParamInterface<ZeroWidthCase> {};
}  // namespace

// The fitting's division error is reported once; the slide then goes black as an invalid one
// does, and the show moves on to the next entry.
TEST_P(ZeroWidth, InShrinkModeIsReportedOnceAndTheSlidePassedOverAsBlack) {
    options(false, true, true, 5);
    list({writeSolid(dir.path().toStdString(), "p.solid", 0, GetParam().height), picture(102)});
    show();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, GetParam().message);
    EXPECT_TRUE(projectorUp());
    EXPECT_EQ(onScreen(), 0);
    EXPECT_FALSE(frmSelector->Timer->Enabled());
    // Both entries have been taken: the second was loaded ahead in spite of the error, so Space
    // can show it.
    EXPECT_EQ(frmSelector->SlideIndex, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ShowSteps, ZeroWidth,
                         ::testing::Values(ZeroWidthCase{5, "Floating point division by zero."},
                                           ZeroWidthCase{0, "Invalid floating point operation."}));

TEST(FitSize, RoundsHalfToEvenAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-50.5), -50);
    EXPECT_EQ(roundHalfEven(0.49), 0);
    // 3e9 is beyond the largest 32-bit int, 2147483647, and is refused rather than wrapped.
    EXPECT_THROW(roundHalfEven(3e9), EInvalidOp);
    // Fitted by width, the picture would be 1920 x 1280 and too tall. The height decides, and 1080
    // x 6000 / 4000 = 1620.
    const FittedSize fit = fitToScreen(6000, 4000, QSize(1920, 1080));
    EXPECT_EQ(QSize(fit.width, fit.height), QSize(1620, 1080));
}
