#pragma once
// The display platform's icon metrics: the standard icon size that icons are built and drawn at,
// and the generic application icon that stands for an icon file of type 0.

#include <QImage>
#include <QSize>

// The one place that fixes the standard icon size (the system metric of the platform).
inline QSize standardIconSize() { return {32, 32}; }

// A plain window (frame, title bar, white client area) at the standard icon size, ARGB.
QImage standardApplicationIcon();
