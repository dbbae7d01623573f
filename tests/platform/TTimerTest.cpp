#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtTest/QTest>

#include "base/Exceptions.h"
#include "platform/controls/TTimer.h"
#include "tests/support/FakeMessageBoxes.h"

TEST(TTimer, CreatedDisabledAndOnlyAnEnabledNonZeroIntervalCountsDown) {
    TTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.counting());
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.counting());  // interval 0 never ticks
    timer.SetInterval(5000);
    EXPECT_TRUE(timer.counting());
    timer.SetInterval(-1);
    EXPECT_FALSE(timer.counting());
    timer.SetInterval(5000);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.counting());
}

TEST(TTimer, SettingTheSameValueKeepsTheCountdownAndAChangeRestartsIt) {
    TTimer timer;
    timer.SetInterval(10000);
    timer.SetEnabled(true);
    // Wide margins: a loaded machine may stall the test between a restart and the reading.
    QTest::qWait(300);
    timer.SetEnabled(true);
    timer.SetInterval(10000);
    EXPECT_LE(timer.remainingTime(), 9700);
    timer.SetInterval(10001);
    EXPECT_GT(timer.remainingTime(), 9700);
}

TEST(TTimer, TicksRepeatAtTheIntervalAndRunUnderTheGuard) {
    FakeMessageBoxes boxes;
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw EFOpenError("Cannot open file /x.jpg");
    };
    QElapsedTimer clock;
    clock.start();
    timer.SetInterval(40);
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    EXPECT_GE(clock.elapsed(), 3 * 40 - 5);
    timer.SetEnabled(false);
    ASSERT_GE(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, "Cannot open file /x.jpg.");
}

TEST(TTimer, AHeldTickWaitsAndCountingAgainStartsAFullInterval) {
    TTimer timer;
    int ticks = 0;
    bool held = true;
    timer.OnTimer = [&] { ++ticks; };
    timer.holdTick = [&] { return held; };
    timer.SetInterval(30);
    timer.SetEnabled(true);
    QTest::qWait(150);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer.counting()) << "asks again";
    held = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 5000));

    timer.SetInterval(10000);
    QTest::qWait(300);
    timer.countAgain();
    EXPECT_GT(timer.remainingTime(), 9700);
    timer.SetEnabled(false);
    timer.countAgain();
    EXPECT_FALSE(timer.counting()) << "a disabled timer stays still";
}

TEST(TTimer, ARefusedTimerRaisesOutOfResourcesAndKeepsTheNewValue) {
    TTimer timer;
    timer.SetInterval(1000);
    TTimer::setRefuseTimersForTesting(true);
    try {
        timer.SetEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    TTimer::setRefuseTimersForTesting(false);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.counting());
}
