#include "pictures/DisplayDepth.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "base/Screen.h"

namespace {
std::optional<int> depthOverride;

std::int32_t millimetres(std::int32_t pixels, double dpi) {
    return std::int32_t(std::nearbyint(pixels * 25.4 / dpi));
}
}  // namespace

DisplayMetrics currentDisplayMetrics() {
    DisplayMetrics display;
    display.bitsPerPixel = displayBitsPerPixel();
    if (QGuiApplication::instance() == nullptr) return display;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return display;
    display.dpiX = screen->logicalDotsPerInchX();
    display.dpiY = screen->logicalDotsPerInchY();
    const QSize size = screenSize();
    display.pixelsX = size.width();
    display.pixelsY = size.height();
    display.millimetresX = millimetres(size.width(), display.dpiX);
    display.millimetresY = millimetres(size.height(), display.dpiY);
    return display;
}

int displayBitsPerPixel() {
    if (depthOverride) return *depthOverride;
    QScreen* screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    // Without a screen (a tool without a display) assume a true-colour one.
    return screen ? screen->depth() : 32;
}

void setDisplayBitsPerPixelOverride(std::optional<int> bits) { depthOverride = bits; }
