#pragma once
// Text of metafile records decoded to Unicode: 8-bit text by its font's character set, UTF-16
// text with the private-use codes of symbol fonts.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "pictures/metafile/GdiObject.h"

// 8-bit text in the font's character set: through the set's Windows code page (Windows-1252 for
// the ANSI and default sets), the Symbol font's code page for the symbol set, Latin-1 for sets
// without a code page. bytesPerUnit as for decodeCodePage.
QString decodeText8(std::span<const std::uint8_t> bytes, const LogFont& font,
                    std::vector<std::uint8_t>* bytesPerUnit = nullptr);

// An 8-bit face name (Windows-1252).
QString decodeFaceName(std::span<const std::uint8_t> bytes);

// Little-endian UTF-16 text; a symbol font's codes become the characters they draw.
QString decodeText16(std::span<const std::uint8_t> bytes, const LogFont& font = {});
