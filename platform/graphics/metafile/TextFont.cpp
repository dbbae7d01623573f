/*
 * Turns a metafile's logical font into a QFont sized in output pixels, and its text bytes into a
 * QString. OutputFont settles the family and style first, then the pixel size, and the stretch
 * last, because the stretch is measured on the font at its final size. The decoders keep no state
 * and give one QChar for each input unit, so spacing arrays counted by character still line up.
 */
#include "platform/graphics/metafile/TextFont.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSymbolCharSet = 2;

// Windows-1252 in 0x80..0x9F (0 where the code page leaves a hole).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Symbol font's letters A..Z and a..z as Greek.
constexpr char16_t kSymbolUpper[26] = {
    0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1, 0x39A, 0x39B, 0x39C,
    0x39D, 0x39F, 0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
constexpr char16_t kSymbolLower[26] = {
    0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3D5, 0x3BA, 0x3BB, 0x3BC,
    0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1, 0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

// Compares without regard to case; a face that is not listed goes through unchanged for Qt to
// match.
QString familyFor(const QString& face) {
    // Faces that fontconfig would not match to a metric-compatible one on its own.
    static const std::pair<const char*, const char*> substitutes[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"MS Serif", "Liberation Serif"},
        {"System", "Liberation Sans"},        {"Helv", "Liberation Sans"},
        {"Tms Rmn", "Liberation Serif"},      {"Symbol", "DejaVu Sans"},
    };
    for (const auto& [from, to] : substitutes)
        if (face.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(to);
    return face.isEmpty() ? QStringLiteral("Liberation Sans") : face;
}

}  // namespace

QFont OutputFont(const LogFont& lf, double yScale, double xScale) {
    QFont font(familyFor(lf.face));
    font.setStyleStrategy(QFont::PreferOutline);
    // Zero or less means no preference and becomes 400, the normal weight.
    const int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);

    // A positive height is the cell (ascent + descent), a negative one the character height.
    double logical = lf.height == 0 ? 12 : std::abs(lf.height);
    double pixels = logical * yScale;
    if (lf.height > 0) {
        // Measures the face at 100 pixels to turn a cell height into a character height: if ascent
        // and descent add up to 125 there, a 20-pixel cell gives 20 * 100 / 125 = 16 pixels.
        QFont probe = font;
        probe.setPixelSize(100);
        const QFontMetricsF m(probe);
        if (m.ascent() + m.descent() > 0) pixels *= 100 / (m.ascent() + m.descent());
    }
    // QFont refuses a pixel size of zero or less, so tiny text still gets one pixel.
    font.setPixelSize(std::clamp(int(std::lround(pixels)), 1, 4000));
    if (lf.width > 0) {
        // The width is the average character width, which the system takes as that of "x".
        const QFontMetricsF m(font);
        // A wanted width of 6 pixels against an "x" of 8 gives a stretch of 75 percent. A width of
        // zero skips this and keeps the face's own proportions.
        const double wanted = lf.width * xScale;
        const double x = m.horizontalAdvance(QLatin1Char('x'));
        if (x > 0) font.setStretch(std::clamp(int(std::lround(100 * wanted / x)), 1, 4000));
    }
    return font;
}

QString DecodeText8(std::span<const std::uint8_t> bytes, int charSet) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::uint8_t b : bytes) {
        char16_t c = b;
        if (charSet == kSymbolCharSet) {
            if (b >= 'A' && b <= 'Z')
                c = kSymbolUpper[b - 'A'];
            else if (b >= 'a' && b <= 'z')
                c = kSymbolLower[b - 'a'];
        } else if (charSet == 0 || charSet == 1) {
            // A hole in the code page keeps the byte's own value, as do bytes outside this range,
            // where Windows-1252 and Unicode agree.
            if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) c = kCp1252High[b - 0x80];
        }
        out.append(QChar(c));
    }
    return out;
}

// Reads little-endian UTF-16. A surrogate pair comes through as two QChars, and an odd last byte
// is dropped.
QString DecodeText16(std::span<const std::uint8_t> bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t(bytes[i] | (bytes[i + 1] << 8))));
    return out;
}
