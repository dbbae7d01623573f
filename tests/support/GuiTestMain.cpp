// Test entry for the layers below the widgets (base/, pictures/): a home of its own, a headless
// Qt application of painting classes only, on the 1024 x 768 screen, then GoogleTest.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "tests/support/PrivateHome.h"
#include "tests/support/TestScreen.h"

namespace {
int runTests(int argc, char** argv) {
    useTestScreen();
    QGuiApplication::setApplicationName("Pixane");
    QGuiApplication qtApp(argc, argv);
    qtApp.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateHome home;
    return runTests(argc, argv);
}
