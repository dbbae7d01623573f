#pragma once
// Fonts and text of metafile records: a logical font made into a QFont at its output size (the
// face substituted by fontconfig through Qt), and 8-bit text decoded by its character set.

#include <QFont>
#include <QString>
#include <span>
#include <vector>

#include "pictures/metafile/GdiObject.h"

// yScale, xScale: output pixels per logical unit along each axis.
QFont outputFont(const LogFont& font, double yScale, double xScale);

// 8-bit text in the font's character set: through the set's Windows code page (Windows-1252 for
// the ANSI and default sets), the Symbol font's code page for the symbol set, Latin-1 for sets
// without a code page. bytesPerUnit as for decodeCodePage.
QString decodeText8(std::span<const std::uint8_t> bytes, const LogFont& font,
                    std::vector<std::uint8_t>* bytesPerUnit = nullptr);

// An 8-bit face name (Windows-1252).
QString decodeFaceName(std::span<const std::uint8_t> bytes);

// Little-endian UTF-16 text; a symbol font's codes become the characters they draw.
QString decodeText16(std::span<const std::uint8_t> bytes, const LogFont& font = {});

// The text as the output font draws it: the Symbol face's stand-in keeps its glyphs at the
// Symbol code page's codes, as the Windows font does, so its characters go back to those codes.
QString outputText(const QString& text, const LogFont& font);
