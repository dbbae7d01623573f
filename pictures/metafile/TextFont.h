#pragma once
// Fonts of metafile records: a logical font made into a QFont at its output size (the face
// substituted by fontconfig through Qt), and text as that font draws it.

#include <QFont>
#include <QString>

#include "pictures/metafile/GdiObject.h"

// yScale, xScale: output pixels per logical unit along each axis.
QFont outputFont(const LogFont& font, double yScale, double xScale);

// The text as the output font draws it: the Symbol face's stand-in keeps its glyphs at the
// Symbol code page's codes, as the Windows font does, so its characters go back to those codes.
QString outputText(const QString& text, const LogFont& font);
