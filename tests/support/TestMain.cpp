// Test entry: a home of its own, a headless Qt application on a 1024 x 768 screen and the
// program's application object, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>

#include "base/Messages.h"
#include "platform/Application.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/TestScreen.h"

namespace {
int runTests(int argc, char** argv) {
    useTestScreen();
    QApplication::setApplicationName("Pixane");
    QApplication qtApp(argc, argv);
    qtApp.setQuitOnLastWindowClosed(false);
    TApplication app;
    app.SetTitle(msg::kApplicationTitle);
    return RUN_ALL_TESTS();
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateHome home;
    return runTests(argc, argv);
}
