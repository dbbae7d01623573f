#include "pictures/metafile/TextFont.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "pictures/metafile/CodePage.h"

namespace {

constexpr int kSymbolCharSet = 2;
constexpr int kNonAntialiasedQuality = 3;

// Windows-1252 in 0x80..0x9F (0 where the code page leaves a hole).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Symbol font's code page from 0x20 (0 where it has no character).
constexpr char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2, 0x2032, 0x2264,
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// Text in the symbol character set is in the Symbol font's code page, unless the face is one of
// the picture fonts, whose codes no Unicode font here would draw any better.
bool symbolText(const LogFont& font) {
    if (font.charSet != kSymbolCharSet) return false;
    for (const char* pictures : {"Wingdings", "Webdings", "Marlett", "ZapfDingbats"})
        if (font.face.startsWith(QLatin1String(pictures), Qt::CaseInsensitive)) return false;
    return true;
}

// The Symbol face itself: drawn with a font laid out like it, its glyphs at the Symbol codes.
bool symbolFace(const LogFont& font) {
    return symbolText(font) && font.face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

// A code of the Symbol font (0x20..0xFF) as Unicode; the code itself where it has none.
char16_t fromSymbol(char16_t code) {
    const char16_t c = code >= 0x20 && code <= 0xFF ? kSymbol[code - 0x20] : 0;
    return c ? c : code;
}

double averageCharWidth(const QFontMetricsF& metrics) {
    static constexpr int weights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                        56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    double sum = 166 * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i)
        sum += weights[i] * metrics.horizontalAdvance(QLatin1Char('a' + i));
    return sum / 1000;
}

QString familyFor(const QString& face) {
    // Faces that fontconfig would not match to a metric-compatible one on its own. Times and
    // Helvetica are the system's own substitutes for Times New Roman and Arial.
    static const std::pair<const char*, const char*> substitutes[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"MS Serif", "Liberation Serif"},
        {"System", "Liberation Sans"},        {"Helv", "Liberation Sans"},
        {"Tms Rmn", "Liberation Serif"},      {"Symbol", "Standard Symbols PS"},
        {"Times", "Liberation Serif"},        {"Helvetica", "Liberation Sans"},
    };
    for (const auto& [from, to] : substitutes)
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(to);
    return face.isEmpty() ? QStringLiteral("Liberation Sans") : face;
}

// What the font's own table of rasterizing by size asks for at its size: grid-fitting by the
// font's instructions (GASP_GRIDFIT, 1) and grey levels (GASP_DOGRAY, 2). The system keeps to
// it, and treats fonts without the table as asking for both.
constexpr int kGridFit = 1, kDoGray = 2;

int rasterizingAtSize(const QFont& font) {
    const QByteArray gasp = QRawFont::fromFont(font).fontTable("gasp");
    if (gasp.size() < 4) return kGridFit | kDoGray;
    const auto word = [&](qsizetype at) {
        return int(std::uint8_t(gasp[at])) << 8 | int(std::uint8_t(gasp[at + 1]));
    };
    const int ranges = word(2);
    for (int i = 0; i < ranges && 4 + 4 * i + 4 <= gasp.size(); ++i)
        if (font.pixelSize() <= word(4 + 4 * i)) return word(6 + 4 * i);
    return kGridFit | kDoGray;
}

}  // namespace

QFont outputFont(const LogFont& lf, double yScale, double xScale) {
    QFont font(familyFor(lf.face));
    font.setStyleStrategy(QFont::PreferOutline);
    const int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);

    // A positive height is the cell (ascent + descent), a negative one the character height.
    // The system takes the height to whole device pixels by dropping the fraction (a hair over
    // the product keeps heights that come out whole from falling short by rounding error); a
    // cell of whole pixels then holds the character height nearest its share of the cell.
    const double logical = lf.height == 0 ? 12 : std::abs(lf.height);
    double pixels = std::trunc(logical * yScale + 1e-6);
    if (lf.height > 0) {
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        if (m.ascent() + m.descent() > 0)
            pixels = std::round(pixels * 100 / (m.ascent() + m.descent()));
    }
    // (Compared as doubles: a height beyond the range of int, or none at all, is no int.)
    font.setPixelSize(pixels >= 1 ? int(std::min(pixels, 4000.0)) : 1);
    const int rasterizing = rasterizingAtSize(font);
    if (lf.quality == kNonAntialiasedQuality || !(rasterizing & kDoGray))
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias));
    if (lf.width > 0) {
        // The width asked for is the average character width of the font, the one of its
        // header: letters and space weighted by their frequency in English text. Fonts that
        // stand in for the Windows faces record other averages, so it is measured here.
        const double average = averageCharWidth(QFontMetricsF(font));
        const double wanted = lf.width * xScale;
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100 * wanted / average)), 1, 4000));
    }
    // Glyphs are fitted to the pixel grid by the font's own instructions where the table asks
    // for it, and keep their outlines where it does not, as the system's smoothing draws them.
    // (Set last: the width above is measured on the font's design.)
    font.setHintingPreference((rasterizing & kGridFit) ? QFont::PreferFullHinting
                                                       : QFont::PreferNoHinting);
    return font;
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

QString outputText(const QString& text, const LogFont& font) {
    if (!symbolFace(font)) return text;
    QString out = text;
    for (QChar& c : out) {
        const auto* code = std::find(std::begin(kSymbol), std::end(kSymbol), c.unicode());
        if (c.unicode() >= 0x20 && code != std::end(kSymbol))
            c = QChar(char16_t(0x20 + (code - std::begin(kSymbol))));
    }
    return out;
}
