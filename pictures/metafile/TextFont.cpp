#include "pictures/metafile/TextFont.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <cmath>

#include "pictures/metafile/SymbolCodePage.h"

namespace {

constexpr int kNonAntialiasedQuality = 3;

// The Symbol face itself: drawn with a font laid out like it, its glyphs at the Symbol codes.
bool symbolFace(const LogFont& font) {
    return symbolText(font) && font.face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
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

QString outputText(const QString& text, const LogFont& font) {
    if (!symbolFace(font)) return text;
    QString out = text;
    for (QChar& c : out) {
        const auto* code =
            std::find(std::begin(kSymbolCodePage), std::end(kSymbolCodePage), c.unicode());
        if (c.unicode() >= 0x20 && code != std::end(kSymbolCodePage))
            c = QChar(char16_t(0x20 + (code - std::begin(kSymbolCodePage))));
    }
    return out;
}
