#include "pictures/metafile/TextDecoding.h"

#include "pictures/metafile/CodePage.h"
#include "pictures/metafile/SymbolCodePage.h"

namespace {

constexpr int kSymbolCharSet = 2;

// Windows-1252 in 0x80..0x9F (0 where the code page leaves a hole).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A code of the Symbol font (0x20..0xFF) as Unicode; the code itself where it has none.
char16_t fromSymbol(char16_t code) {
    const char16_t c = code >= 0x20 && code <= 0xFF ? kSymbolCodePage[code - 0x20] : 0;
    return c ? c : code;
}

}  // namespace

bool symbolText(const LogFont& font) {
    if (font.charSet != kSymbolCharSet) return false;
    for (const char* pictures : {"Wingdings", "Webdings", "Marlett", "ZapfDingbats"})
        if (font.face.startsWith(QLatin1String(pictures), Qt::CaseInsensitive)) return false;
    return true;
}

QString decodeText8(std::span<const std::uint8_t> bytes, const LogFont& font,
                    std::vector<std::uint8_t>* bytesPerUnit) {
    const bool symbol = symbolText(font);
    const int codePage = symbol ? 0 : codePageOfCharSet(font.charSet);
    if (!symbol && codePage != 1252) return decodeCodePage(bytes, codePage, bytesPerUnit);
    // The symbol set and Windows-1252, by far the most common, take one byte a character.
    if (bytesPerUnit) bytesPerUnit->assign(bytes.size(), 1);
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::uint8_t b : bytes) {
        char16_t c = b;
        if (symbol)
            c = fromSymbol(b);
        else if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80])
            c = kCp1252High[b - 0x80];
        out.append(QChar(c));
    }
    return out;
}

QString decodeFaceName(std::span<const std::uint8_t> bytes) {
    return decodeText8(bytes, LogFont{});
}

QString decodeText16(std::span<const std::uint8_t> bytes, const LogFont& font) {
    // Symbol fonts are written either with their own codes or with those codes moved to the
    // private use area at 0xF000.
    const bool symbol = symbolText(font);
    QString out;
    out.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (symbol && (c & 0xFF00) == 0xF000) c &= 0xFF;
        if (symbol && c <= 0xFF) c = fromSymbol(c);
        out.append(QChar(c));
    }
    return out;
}
