#include "platform/graphics/DisplayDepth.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<int> depthOverride;
}

int DisplayBitsPerPixel() {
    if (depthOverride) return *depthOverride;
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen (a tool without a display) assume a true-colour one.
    return screen ? screen->depth() : 32;
}

void SetDisplayBitsPerPixelOverride(std::optional<int> bits) { depthOverride = bits; }
