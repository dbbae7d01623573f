// Slides prepared ahead on the picture worker: a show of real JPEG, icon and metafile files
// behaves as if every picture did its work at its first draw (the errors, when and how often
// they come, the sizes, what is drawn), while Esc and a new load let go of work nobody needs.

#include <QImage>

#include "pictures/PictureWorker.h"
#include "pictures/TJPEGImage.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/pictures/JpegFixtures.h"
#include "tests/show/ShowWindows.h"
#include "tests/support/Corpus.h"
#include "tests/support/WorkerGate.h"

// After stdio.h (JpegFixtures.h): the library's message codes.
#include <jerror.h>

namespace {
class PreparedSlides : public ShowWindows {
protected:
    std::string jpeg(const std::string& name, int width, int height) {
        return writeFile(dir, name, encodeJpeg(jpegTestPattern(width, height)));
    }
    std::string failingJpeg(const std::string& name) {
        return writeFile(dir, name, jpegWithBadFirstScan(32, 24));
    }
    // Once the slide's work has arrived, paints the projector as the screen would, then lets
    // queued reports come.
    void paint() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmProjector));
        ASSERT_TRUE(QTest::qWaitFor([] { return !frmProjector->Image1->waitingForPicture(); }));
        frmProjector->Image1->repaint();
        QCoreApplication::processEvents();
    }
    const TJPEGImage* jpegIn(TImage* image) const {
        return dynamic_cast<const TJPEGImage*>(image->Picture()->Graphic());
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown) texts.push_back(box.text.toStdString());
        return texts;
    }
};

const std::string kBadScan = "JPEG error #" + std::to_string(JERR_BAD_PROGRESSION) + ".";
}  // namespace

TEST_F(PreparedSlides, AFailingJpegRaisesOnceAtTheFirstDrawOfTheShownCopy) {
    options(false, false, false, 5);
    list({jpeg("first.jpg", 120, 80), failingJpeg("bad.jpg"), jpeg("last.jpg", 90, 60)});
    show();
    paint();
    PictureWorker::waitIdle();  // the failing one has been decoded ahead by now
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.shown.empty()) << "the decode ahead reports nothing";
    EXPECT_EQ(frmProjector->Image2->Picture()->Width(), 32) << "header size until drawn";

    key(Qt::Key_Space);  // the slide is drawn within the step, before the next preload
    EXPECT_TRUE(boxes.shown.empty()) << "reported once the paint has returned";
    paint();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kBadScan});
    EXPECT_EQ(onScreen(), 0) << "decoded size from its first draw on";
    EXPECT_TRUE(timerArmed() == false && projectorUp());
    paint();
    EXPECT_EQ(boxes.shown.size(), 1u);

    key(Qt::Key_Space);
    paint();
    EXPECT_EQ(onScreen(), 90);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// A decode that failed before any output draws nothing, whatever the slide before it drew there.
TEST_F(PreparedSlides, AFailedDecodeStretchedToTheScreenShowsBlack) {
    options(false, true, false, 5);
    list({jpeg("same-size.jpg", 32, 24), failingJpeg("bad.jpg")});
    show();
    paint();
    PictureWorker::waitIdle();
    key(Qt::Key_Space);
    paint();
    ASSERT_EQ(boxTexts(), std::vector<std::string>{kBadScan});
    const QImage shown = frmProjector->Image1->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(QColor(shown.pixel(x, y)).value(), 0) << x << "," << y;
}

TEST_F(PreparedSlides, AOneEntryListWithAutoRepeatReloadsAndDecodesItsEntryAtEveryStep) {
    options(true, false, true, 5);
    list({failingJpeg("bad.jpg")});
    show();
    paint();
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(boxes.shown.size(), std::size_t(step)) << "each step shows a fresh load";
        EXPECT_NE(jpegIn(frmProjector->Image1), jpegIn(frmProjector->Image2));
        EXPECT_FALSE(jpegIn(frmProjector->Image2)->decoded());
        EXPECT_TRUE(timerArmed());
        tick();
        paint();
    }

    list({jpeg("photo.jpg", 120, 80)});
    show();
    paint();
    tick();
    paint();
    EXPECT_EQ(onScreen(), 120);
    EXPECT_TRUE(jpegIn(frmProjector->Image1)->decoded());
    EXPECT_EQ(frmProjector->Image1->grab().toImage().pixelColor(0, 0),
              QColor(jpegIn(frmProjector->Image1)->Bitmap().pixel(0, 0)));
}

TEST_F(PreparedSlides, EscDuringADecodeLetsItGoAndKeepsBothPictures) {
    list({jpeg("first.jpg", 120, 80), jpeg("second.jpg", 110, 70)});
    WorkerGate gate(1);
    show();
    paint();
    gate.waitUntilHeld();  // the second is being decoded ahead
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
    EXPECT_FALSE(jpegIn(frmProjector->Image2)->preparing());
    EXPECT_EQ(frmProjector->Image2->Picture()->Width(), 110);
    EXPECT_EQ(onScreen(), 120);
    gate.open();
    PictureWorker::waitIdle();

    options(false, false, false, 5);
    show();
    paint();
    EXPECT_EQ(onScreen(), 120);
    key(Qt::Key_Space);
    paint();
    EXPECT_EQ(onScreen(), 110);
    EXPECT_TRUE(jpegIn(frmProjector->Image1)->decoded());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PreparedSlides, ClearAllDuringADecodeStillShowsThePreloadedSlideAtTheNextTick) {
    list({jpeg("first.jpg", 120, 80), failingJpeg("bad.jpg")});
    WorkerGate gate(1);
    show();
    paint();
    gate.waitUntilHeld();  // the failing one is being decoded ahead
    frmSelector->btnClearSelectionClick();
    gate.openSoon();
    tick();
    EXPECT_EQ(onScreen(), 32);
    paint();
    EXPECT_EQ(onScreen(), 0);
    const std::vector<std::string> texts = boxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kBadScan), 1)
        << ::testing::PrintToString(texts);
}

// A metafile played ahead at the show's size and an icon built ahead paint what playing and
// building at the draw paint.
TEST_F(PreparedSlides, MetafileAndIconSlidesWithTheTimerPaintAsWithoutPreparing) {
    SKIP_WITHOUT_CORPUS();
    const std::string drawing =
        (corpusDir() / "metafile/generated-libreoffice/lo-native-drawing.wmf").string();
    const std::string icon =
        writeFile(dir, "red.ico",
                  fixtures::iconFile({{32, 32, 24, fixtures::solidIconImage(32, 0xffff0000)}}));
    const auto frames = [&](bool prepared) {
        PictureWorker::setEnabled(prepared);
        options(false, true, true, 1);
        list({drawing, icon});
        show();
        paint();
        std::vector<QImage> shown{frmProjector->Image1->grab().toImage()};
        tick();
        paint();
        shown.push_back(frmProjector->Image1->grab().toImage());
        PictureWorker::setEnabled(true);
        return shown;
    };
    const std::vector<QImage> live = frames(false);
    const std::vector<QImage> ahead = frames(true);
    ASSERT_EQ(live.size(), ahead.size());
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(imageDifference(ahead[i], live[i]), "") << "slide " << i;
    EXPECT_TRUE(boxes.shown.empty()) << ::testing::PrintToString(boxTexts());
}

// A JPEG shrunk to the screen: the frame made ahead goes straight onto the window, in its place,
// and a repaint once the frame has been let go paints the same from the decoded bitmap.
TEST_F(PreparedSlides, AJpegShrunkToTheScreenPaintsAsWithoutPreparingFirstAndOnRepaint) {
    const std::string photo = jpeg("photo.jpg", 1600, 1000);
    const auto window = [] {
        return frmProjector->screen()->grabWindow(frmProjector->winId()).toImage();
    };
    const auto paints = [&](bool prepared) {
        PictureWorker::setEnabled(prepared);
        options(false, true, false, 5);
        list({photo});
        show();
        PictureWorker::waitIdle();
        paint();
        std::vector<QImage> shown{window()};
        paint();
        shown.push_back(window());
        PictureWorker::setEnabled(true);
        return shown;
    };
    const std::vector<QImage> live = paints(false);
    const std::vector<QImage> ahead = paints(true);
    EXPECT_EQ(frmProjector->Image1->Top(), 64);
    EXPECT_EQ(imageDifference(ahead[0], live[0]), "") << "first paint";
    EXPECT_EQ(imageDifference(ahead[1], live[0]), "") << "repaint";
    EXPECT_EQ(imageDifference(live[1], live[0]), "");
}

// A slide whose work is still with the worker: the step returns at once, the window keeps the
// slide before it until the work arrives, and the slide's tick waits for it; its interval
// counts from the moment it is painted.
TEST_F(PreparedSlides, TheWindowKeepsItsSlideUntilTheNextOnesWorkArrives) {
    const auto window = [] {
        return frmProjector->screen()->grabWindow(frmProjector->winId()).toImage();
    };
    options(false, false, true, 5);
    list({jpeg("first.jpg", 120, 80), jpeg("second.jpg", 110, 70)});
    WorkerGate gate(1);
    show();
    paint();
    const QImage first = window();
    gate.waitUntilHeld();  // the second is being decoded ahead, and stays so
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 110) << "the step has been taken";
    EXPECT_TRUE(frmProjector->Image1->waitingForPicture());
    QCoreApplication::processEvents();
    EXPECT_EQ(imageDifference(window(), first), "") << "the first slide stays on screen";
    EXPECT_TRUE(frmSelector->Timer->holdTick()) << "no tick before the slide is seen";

    gate.open();
    paint();
    EXPECT_FALSE(frmSelector->Timer->holdTick());
    EXPECT_GT(frmSelector->Timer->remainingTime(), 4500) << "counted from the paint";
    const QImage second = window();
    EXPECT_NE(imageDifference(second, first), "");
    EXPECT_TRUE(jpegIn(frmProjector->Image1)->decoded());
}

// Esc while the slide on screen waits for its work hides the projector at once and lets the
// work go; a later show paints its own first slide.
TEST_F(PreparedSlides, EscWhileTheSlideWaitsForItsWorkHidesAtOnce) {
    list({jpeg("first.jpg", 120, 80), jpeg("second.jpg", 110, 70), jpeg("third.jpg", 100, 60)});
    WorkerGate gate(1);
    show();
    paint();
    gate.waitUntilHeld();
    key(Qt::Key_Space);
    ASSERT_TRUE(frmProjector->Image1->waitingForPicture());
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
    EXPECT_FALSE(jpegIn(frmProjector->Image1)->preparing()) << "the work is let go";
    EXPECT_FALSE(frmProjector->Image1->waitingForPicture());
    gate.open();
    PictureWorker::waitIdle();

    show();
    paint();
    EXPECT_EQ(onScreen(), 120);
    EXPECT_TRUE(jpegIn(frmProjector->Image1)->decoded());
    EXPECT_TRUE(boxes.shown.empty());
}
