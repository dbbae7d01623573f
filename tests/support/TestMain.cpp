// Test entry: a home of its own, a headless Qt application on a 1024 x 768 screen and the
// program's application object, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "base/Messages.h"
#include "platform/Application.h"
#include "tests/support/PrivateHome.h"

namespace {
int runTests(int argc, char** argv) {
    const char* config = std::getenv("PIXANE_TEST_SCREEN_CONFIG");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (config && (!platform || std::string(platform) == "offscreen")) {
        const std::string value = std::string("offscreen:configfile=") + config;
        setenv("QT_QPA_PLATFORM", value.c_str(), 1);
    }
    QApplication::setApplicationName("Pixane");
    QApplication qtApp(argc, argv);
    qtApp.setQuitOnLastWindowClosed(false);
    TApplication app;
    app.SetTitle(msg::ApplicationTitle);
    return RUN_ALL_TESTS();
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateHome home;
    return runTests(argc, argv);
}
