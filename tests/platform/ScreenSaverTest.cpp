#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <memory>

#include "platform/ScreenSaver.h"
#include "tests/support/FakeScreenSavers.h"
#include "tests/support/PrivateBus.h"

namespace {
const QString kAsk = "Inhibit Pixane, Slide show";
const QString kGnomeAsk = "Inhibit Pixane, 0, Slide show, 8";

class ScreenSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty());
        ASSERT_TRUE(saver.publish(bus.connect("saver"), "org.freedesktop.ScreenSaver",
                                  "/org/freedesktop/ScreenSaver"));
        inhibitor = std::make_unique<ScreenSaverInhibitor>(bus.connect("program"));
    }
    void publishGnome() {
        ASSERT_TRUE(gnome.publish(bus.connect("gnome"), "org.gnome.SessionManager",
                                  "/org/gnome/SessionManager"));
    }

    PrivateBus bus;
    FakeFreedesktopScreenSaver saver;
    FakeGnomeSessionManager gnome;
    std::unique_ptr<ScreenSaverInhibitor> inhibitor;
};
}  // namespace

TEST_F(ScreenSaverTest, HoldsTheScreenSaverOnceWhileOnAndLetsGoOfTheSameCookie) {
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    inhibitor->SetInhibited(true);  // already held: not asked again
    inhibitor->SetInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));
    EXPECT_EQ(saver.calls, QStringList({kAsk, "UnInhibit 100"}));
    EXPECT_FALSE(inhibitor->Inhibited());

    // The next show asks afresh.
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    EXPECT_EQ(saver.held.count(101), 1u);
}

TEST_F(ScreenSaverTest, TheGnomeSessionIsHeldToWhereItIsThere) {
    // Not there at the first show: the screen saver alone is asked, and nothing fails.
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    inhibitor->SetInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));

    publishGnome();
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1 && gnome.held.size() == 1; }));
    EXPECT_EQ(gnome.calls, QStringList({kGnomeAsk}));
    inhibitor->SetInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty() && gnome.held.empty(); }));
    EXPECT_EQ(gnome.calls, QStringList({kGnomeAsk, "UnInhibit 100"}));
}

TEST_F(ScreenSaverTest, AHoldWhoseAnswerComesAfterTheShowEndedIsLetGoAtOnce) {
    saver.holdAnswers = true;
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 1; }));
    inhibitor->SetInhibited(false);
    inhibitor->SetInhibited(true);  // still on its way: not asked twice
    inhibitor->SetInhibited(false);
    saver.sendHeldAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));
    EXPECT_EQ(saver.calls, QStringList({kAsk, "UnInhibit 100"}));
}

TEST(ScreenSaverWithoutBus, DoesNothingAndReportsNothing) {
    ScreenSaverInhibitor inhibitor{QDBusConnection(QStringLiteral("no such connection"))};
    inhibitor.SetInhibited(true);
    EXPECT_TRUE(inhibitor.Inhibited());
    inhibitor.SetInhibited(false);
    EXPECT_FALSE(inhibitor.Inhibited());
}
