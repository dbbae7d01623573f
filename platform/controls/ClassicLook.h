#pragma once
// The look of a classic Windows 9x desktop: bevelled controls on button-face grey, the standard
// colour scheme, and "MS Sans Serif" drawn by a metric-compatible font.

#include <QColor>
#include <QFont>

// Applies the style, the palette and the font substitutions to the application once; later
// calls do nothing.
void applyClassicLook();

// "MS Sans Serif" (the substituted font) with the given character height in pixels; the default
// 8 points at 96 dots per inch (11 pixels) when height is 0. Layouts are in pixels, so the font is
// too.
QFont sansSerifFont(int pixelHeight = 0, bool bold = false);

// System colours of the scheme that the palette has no role for.
namespace sysColor {
QColor Menu();
QColor WindowText();
QColor ActiveCaption();
QColor InactiveCaption();
QColor CaptionText();
QColor InactiveCaptionText();
}  // namespace sysColor
