/*
 * Checks the projector window as the user meets it: its look when created, the pixels it puts on
 * the screen, the keys it answers, closing it, and the screen saver being held off. A test fills
 * the list, starts the show and drives it by key, tick or close request, then reads the outcome
 * from the two windows or from a screen grab. A grab needs the window exposed and repainted first,
 * or it could catch an earlier state. The pixel positions are worked out for a screen of 1024 by
 * 768.
 */
#include <QApplication>
#include <QScreen>

#include "platform/ScreenSaver.h"
#include "tests/show/ShowWindows.h"
#include "tests/support/FakeScreenSavers.h"
#include "tests/support/PrivateBus.h"

TEST_F(ShowWindows, ProjectorIsCreatedHiddenBorderlessBlackOnTopAndAsLargeAsTheScreen) {
    EXPECT_FALSE(projectorUp());
    EXPECT_EQ(frmProjector->size(), QSize(1024, 768));
    EXPECT_TRUE(frmProjector->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frmProjector->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(frmProjector->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(frmProjector->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(frmProjector->Image1->cursor().shape(), Qt::BlankCursor);  // over the picture too
    EXPECT_TRUE(frmProjector->Image2->isHidden());
}

TEST_F(ShowWindows, TheShowTakesTheKeyboardFullScreenAndEscGivesItBack) {
    frmSelector->show();
    frmSelector->activateWindow();
    // The selector has to hold the focus before the show, so that the last check sees it given
    // back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmSelector));
    list({picture(101)});
    show();
    EXPECT_TRUE(frmProjector->isFullScreen());
    EXPECT_TRUE(QTest::qWaitForWindowActive(frmProjector));
    ASSERT_EQ(QApplication::activeWindow(), frmProjector);
    // The key goes to whichever window is active, not to the projector by name, so Esc works here
    // only if the show really took the keyboard.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
    EXPECT_TRUE(QTest::qWaitForWindowActive(frmSelector));
}

TEST_F(ShowWindows, TheShowDrawsTheSlideOnBlackInScreenPixels) {
    list({writeSolid(dir.path().toStdString(), "p.solid", 100, 50, "#00ff00")});
    show();
    // What the window system shows, through the window's own backing store.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmProjector));
    frmProjector->repaint();
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(frmProjector->winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // Centred, the 100 by 50 slide starts at column (1024 - 100) / 2 = 462 and row (768 - 50) / 2
    // = 359, and ends at column 561 and row 408. The black probes lie one pixel outside those
    // edges.
    EXPECT_EQ(shot.pixelColor(462, 359), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(561, 408), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(461, 359), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(562, 408), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(561, 409), QColor(Qt::black));
}

TEST_F(ShowWindows, APictureLargerThanTheScreenIsCroppedEquallyTheOddRowAtTheBottom) {
    // Each pixel tells where in the picture it is: red and green the column and row within a
    // block of 256, blue the block.
    QImage picture(1100, 869, QImage::Format_RGB32);
    // The pixel at column 300, row 700 gets red 44, green 188 and blue 1 * 16 + 2 = 18, so a shift
    // by even one pixel changes the colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, (x / 256) * 16 + y / 256));
    const std::string file = path("big.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));
    options(false, false, false, 5);
    list({file});
    show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmProjector));
    // The pixels are decoded on the picture worker; the window paints them once they arrive.
    ASSERT_TRUE(QTest::qWaitFor([] { return !frmProjector->Image1->waitingForPicture(); }));
    frmProjector->repaint();
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(frmProjector->winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    // 38 columns cut at the left and at the right, 50 rows at the top and 51 at the bottom.
    for (const QPoint at : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 767), QPoint(1023, 767),
                            QPoint(512, 384)}) {
        // The surplus is 1100 - 1024 = 76 columns and 869 - 768 = 101 rows. Screen corner (1023,
        // 767) must therefore show picture pixel (1061, 817), which leaves rows 818 to 868 cut off
        // below.
        const QPoint from = at + QPoint(38, 50);
        EXPECT_EQ(shot.pixelColor(at), picture.pixelColor(from)) << "screen " << at.x() << ","
                                                                 << at.y();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShowWindows, ACloseRequestOnlyHidesTheProjectorAndTheTimerGoesOn) {
    list({picture(101), picture(102)});
    show();
    frmProjector->close();
    EXPECT_FALSE(projectorUp());
    EXPECT_TRUE(timerArmed());
    // Closing does not end the show: the next tick takes the normal step and brings the projector
    // back with the second slide.
    tick();
    EXPECT_TRUE(projectorUp());
    EXPECT_EQ(onScreen(), 102);
}

namespace {
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool steps;
};

class ProjectorKey : public ShowWindows, public ::testing::WithParamInterface<KeyCase> {};
}  // namespace

TEST_P(ProjectorKey, OnlySpaceAndRightStepWhateverTheModifiers) {
    list({picture(101), picture(102), picture(103)});
    show();
    key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(onScreen(), GetParam().steps ? 102 : 101);
    EXPECT_TRUE(projectorUp());
    EXPECT_TRUE(timerArmed());  // a step re-arms it; any other key leaves it alone
    // The index counts the entries already taken from the list, the preloaded one included: 2 with
    // the first slide on screen, 3 after one step.
    EXPECT_EQ(frmSelector->SlideIndex, GetParam().steps ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Projector, ProjectorKey,
                         ::testing::Values(KeyCase{Qt::Key_Space, Qt::NoModifier, true},
                                           KeyCase{Qt::Key_Space, Qt::ShiftModifier, true},
                                           KeyCase{Qt::Key_Space, Qt::ControlModifier, true},
                                           KeyCase{Qt::Key_Right, Qt::AltModifier, true},
                                           KeyCase{Qt::Key_Right, Qt::KeypadModifier, true},
                                           KeyCase{Qt::Key_Right, Qt::ControlModifier, true},
                                           KeyCase{Qt::Key_Return, Qt::NoModifier, false},
                                           KeyCase{Qt::Key_Left, Qt::NoModifier, false},
                                           KeyCase{Qt::Key_Down, Qt::NoModifier, false},
                                           KeyCase{Qt::Key_N, Qt::NoModifier, false}));

TEST_F(ShowWindows, EachAutoRepeatedKeyDownTakesOneStep) {
    list({picture(101), picture(102), picture(103)});
    show();
    for (int i = 0; i < 2; ++i) {
        // Built by hand to carry the auto-repeat flag on the second press, as a key held down
        // would send it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", /*autorep=*/i > 0);
        QApplication::sendEvent(frmProjector, &press);
    }
    EXPECT_EQ(onScreen(), 103);
}

TEST_F(ShowWindows, TheScreenIsKeptAwakeWhileTheProjectorIsUp) {
    PrivateBus bus;
    FakeFreedesktopScreenSaver saver;
    ASSERT_TRUE(saver.publish(bus.connect("saver"), "org.freedesktop.ScreenSaver",
                              "/org/freedesktop/ScreenSaver"));
    ScreenSaverInhibitor inhibitor(bus.connect("program"));
    // The override takes a pointer to a local object, so it is cleared again at the end of the
    // test.
    setScreenSaverOverride(&inhibitor);
    // The requests travel over the bus, so the count is waited for, not read at once.
    const auto held = [&](std::size_t n) {
        return QTest::qWaitFor([&] { return saver.held.size() == n; });
    };

    list({picture(101)});
    show();  // the timer is on: the next tick ends the show
    EXPECT_TRUE(held(1));
    tick();
    ASSERT_FALSE(projectorUp());
    EXPECT_TRUE(held(0));

    // The second round ends by Esc where the first ended by a tick; both must release the hold.
    show();
    EXPECT_TRUE(held(1));
    key(Qt::Key_Escape);
    EXPECT_TRUE(held(0));
    setScreenSaverOverride(nullptr);
}
