#pragma once
// Points the headless platform at the test screen (PIXANE_TEST_SCREEN_CONFIG, 1024 x 768) unless
// the run asked for another platform. Called before the Qt application is made.

#include <cstdlib>
#include <string>

inline void useTestScreen() {
    const char* config = std::getenv("PIXANE_TEST_SCREEN_CONFIG");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (config && (!platform || std::string(platform) == "offscreen")) {
        const std::string value = std::string("offscreen:configfile=") + config;
        setenv("QT_QPA_PLATFORM", value.c_str(), 1);
    }
}
