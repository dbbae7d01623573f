/*
 * Drives a ScreenSaverInhibitor over a private D-Bus against a fake screen saver and, in one test,
 * a fake GNOME session manager, and compares the calls the fakes record. The fixture gives each
 * party its own connection, so requests and cookies travel as messages and answers arrive later.
 * The tests therefore run the event loop with qWaitFor until a fake's state has changed before
 * they judge it. The last test does without a bus.
 */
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
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // inhibitor.
        ASSERT_FALSE(bus.address().isEmpty());
        ASSERT_TRUE(saver.publish(bus.connect("saver"), "org.freedesktop.ScreenSaver",
                                  "/org/freedesktop/ScreenSaver"));
        inhibitor = std::make_unique<ScreenSaverInhibitor>(bus.connect("program"));
    }
    // Left out of SetUp so that a test can run a first show with no GNOME service on the bus.
    void publishGnome() {
        ASSERT_TRUE(gnome.publish(bus.connect("gnome"), "org.gnome.SessionManager",
                                  "/org/gnome/SessionManager"));
    }

    PrivateBus bus;
    FakeFreedesktopScreenSaver saver;
    FakeGnomeSessionManager gnome;
    // Declared last, so it is destroyed before the fakes and the bus.
    std::unique_ptr<ScreenSaverInhibitor> inhibitor;
};
}  // namespace

TEST_F(ScreenSaverTest, HoldsTheScreenSaverOnceWhileOnAndLetsGoOfTheSameCookie) {
    inhibitor->setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    inhibitor->setInhibited(true);  // already held: not asked again
    inhibitor->setInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));
    EXPECT_EQ(saver.calls, QStringList({kAsk, "UnInhibit 100"}));
    EXPECT_FALSE(inhibitor->inhibited());

    // The next show asks afresh.
    inhibitor->setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    // The fake's first cookie was 100; 101 proves a second request and not a leftover hold.
    EXPECT_EQ(saver.held.count(101), 1u);
}

TEST_F(ScreenSaverTest, TheGnomeSessionIsHeldToWhereItIsThere) {
    // Not there at the first show: the screen saver alone is asked, and nothing fails.
    inhibitor->setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1; }));
    inhibitor->setInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));

    publishGnome();
    inhibitor->setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.size() == 1 && gnome.held.size() == 1; }));
    EXPECT_EQ(gnome.calls, QStringList({kGnomeAsk}));
    inhibitor->setInhibited(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty() && gnome.held.empty(); }));
    EXPECT_EQ(gnome.calls, QStringList({kGnomeAsk, "UnInhibit 100"}));
}

TEST_F(ScreenSaverTest, AHoldWhoseAnswerComesAfterTheShowEndedIsLetGoAtOnce) {
    // With answers held back, the request is recorded but the inhibitor has no cookie yet that it
    // could release.
    saver.holdAnswers = true;
    inhibitor->setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.calls.size() == 1; }));
    inhibitor->setInhibited(false);
    inhibitor->setInhibited(true);  // still on its way: not asked twice
    inhibitor->setInhibited(false);
    saver.sendHeldAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver.held.empty(); }));
    // Off, on and off during the wait come down to the last state: one request, and one release
    // once the cookie is known.
    EXPECT_EQ(saver.calls, QStringList({kAsk, "UnInhibit 100"}));
}

TEST(ScreenSaverWithoutBus, DoesNothingAndReportsNothing) {
    // QDBusConnection accepts an unknown name and gives a disconnected object, so inhibited() can
    // only follow the last setInhibited().
    ScreenSaverInhibitor inhibitor{QDBusConnection(QStringLiteral("no such connection"))};
    inhibitor.setInhibited(true);
    EXPECT_TRUE(inhibitor.inhibited());
    inhibitor.setInhibited(false);
    EXPECT_FALSE(inhibitor.inhibited());
}
