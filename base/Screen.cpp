#include "base/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
std::optional<QSize> sizeOverride;
}

QSize screenSize() {
    if (sizeOverride) return *sizeOverride;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize logical = screen->geometry().size();
    const qreal ratio = screen->devicePixelRatio();
    return {int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))};
}

void setScreenSizeOverride(std::optional<QSize> size) { sizeOverride = size; }
