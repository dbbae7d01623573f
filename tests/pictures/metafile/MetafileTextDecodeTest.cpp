// Text of metafile records as characters: the symbol set through the Symbol font's code page
// (8-bit codes and the same codes moved to 0xF000 in UTF-16), Windows-1252 for ANSI text, and
// picture fonts left alone.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <vector>

#include "pictures/metafile/TextDecoding.h"
#include "pictures/metafile/TextFont.h"

namespace {

LogFont font(int charSet, const char* face) {
    LogFont f;
    f.charSet = charSet;
    f.face = QString::fromLatin1(face);
    return f;
}

TEST(MetafileTextDecode, CharacterSetsAndSymbolFonts) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        LogFont font;
        bool wide;
        QString text;
    };
    const Case cases[] = {
        {{'D', 'x', 0xB4, 0xD7, '=', 0xA5}, font(2, "Symbol"), false, u"Δξ×⋅=∞"_qs},
        {{0x44, 0xF0, 0x72, 0xF0, 0x2B, 0x00}, font(2, "Symbol"), true, u"Δρ+"_qs},
        {{'J', 0xE8}, font(2, "Wingdings"), false, u"J\u00E8"_qs},
        {{0x80, 0x93, 'a', 0x94}, font(0, "Arial"), false, u"€“a”"_qs},
        {{0x80, 'a'}, font(204, "Arial"), false, u"\u0402a"_qs},
        {{0x80, 'a'}, font(99, "Arial"), false, u"\u0080a"_qs},
        {{0x44, 0x00, 0xAC, 0x20}, font(0, "Arial"), true, u"D€"_qs},
        // Double-byte text: a lead byte at the end, or before a byte that ends no character,
        // stands for its Latin-1 character, and the byte after it is read on its own.
        {{0x93, 0xFA, 0x82}, font(128, "MS Gothic"), false, u"日"_qs},
        {{0x82, ' ', 0x82, 0xA0}, font(128, "MS Gothic"), false, u" あ"_qs},
        {{0xB0, 0xA1, 0xFF}, font(129, "Gulim"), false, u"가ÿ"_qs},
    };
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> raw(c.bytes);
        EXPECT_EQ(c.wide ? decodeText16(raw, c.font) : decodeText8(raw, c.font), c.text)
            << c.font.face.toStdString() << " set " << c.font.charSet;
    }
}

TEST(MetafileTextDecode, SymbolFaceIsDrawnAtItsOwnCodes) {
    // The Symbol face's stand-in keeps its glyphs where the Windows font has them; other symbol
    // fonts are drawn as the characters their codes stand for.
    const std::vector<std::uint8_t> raw = {'D', 'r', '(', 0xB4, 0x7F};
    const QString decoded = decodeText8(raw, font(2, "Symbol"));
    EXPECT_EQ(outputText(decoded, font(2, "symbol")), u"Dr(\u00B4\u007F"_qs);
    EXPECT_EQ(outputText(decoded, font(2, "MT Extra")), decoded);
    EXPECT_EQ(outputText(u"Δr"_qs, font(0, "Arial")), u"Δr"_qs);
}

TEST(MetafileFonts, WindowsFacesResolveToTheirMetricCompatibleStandIns) {
    // Each stand-in must be installed: without it, text takes another font's widths and the
    // lines of a picture no longer fit their boxes.
    const std::pair<LogFont, const char*> cases[] = {
        {font(0, "Arial"), "Liberation Sans"},
        {font(0, "Times New Roman"), "Liberation Serif"},
        {font(0, "Times"), "Liberation Serif"},
        {font(0, "Helvetica"), "Liberation Sans"},
        {font(0, "Courier New"), "Liberation Mono"},
        {font(0, "MS Sans Serif"), "Liberation Sans"},
        {font(2, "Symbol"), "Standard Symbols PS"},
        {font(1, "Calibri"), "Carlito"},
    };
    for (const auto& [logFont, family] : cases) {
        // The family may carry its foundry in brackets after the name.
        const QString resolved = QFontInfo(outputFont(logFont, 1, 1)).family();
        EXPECT_TRUE(resolved.startsWith(QLatin1String(family)))
            << logFont.face.toStdString() << ": " << resolved.toStdString();
    }
}

}  // namespace
