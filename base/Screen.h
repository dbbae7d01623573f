#pragma once
// The primary screen's size in device pixels, read afresh at every call.

#include <QSize>
#include <optional>

QSize screenSize();

// Tests may pin the size; std::nullopt reads the real screen again.
void setScreenSizeOverride(std::optional<QSize> size);
