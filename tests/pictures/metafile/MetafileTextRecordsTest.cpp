// Text records as the system lays them out: a spaced run is shaped as a whole and its clusters
// put on the cells of its spacing array (Arabic joined and filled from the right, a combining
// mark on its base, a surrogate pair as one character), glyph-index runs drawn as glyphs of the
// selected font, and 8-bit text read through the code page of its font's character set.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"
#include "tests/pictures/metafile/MetafileFixtures.h"

using namespace fixture;

namespace {

constexpr std::uint32_t kEmrSelectObject = 37, kEmrCreateFont = 82, kEmrExtTextOutA = 83;
constexpr std::uint32_t kGlyphIndices = 0x10;

class Capture : public DrawBackend {
public:
    QRectF visibleArea() const override { return QRectF(-1e6, -1e6, 2e6, 2e6); }
    void setClip(const std::optional<QPainterPath>&) override {}
    void drawPath(const QPainterPath&, const QPen&, const QBrush&, QPainter::CompositionMode,
                  bool) override {}
    void drawText(const TextRun& run) override { runs.push_back(run); }
    void drawImage(const QImage&, const QRectF&, const QRectF&, const QTransform&,
                   QPainter::CompositionMode, bool) override {}
    std::vector<TextRun> runs;
};

struct Record {
    const char* what;
    int charSet;
    Bytes string;  // UTF-16 units little-endian, or 8-bit bytes
    bool wide;
    std::vector<std::int32_t> dx;
    std::uint32_t options = 0;
    bool underline = false, strikeOut = false;
    const char16_t* face = u"DejaVu Sans";
    std::int32_t height = -20;
    int quality = 0;
    std::uint32_t graphicsMode = 1;  // compatible
    std::vector<float> world = {};   // a world transform set before the text
    std::uint32_t align = 0;         // top left
};

Bytes utf16(const std::u16string& s) {
    Bytes b;
    for (char16_t c : s) put16(b, c);
    return b;
}

// One font record (by default DejaVu Sans, 20 pixels high) and one EXTTEXTOUT record.
Bytes file(const Record& r) {
    Bytes font;
    put32(font, 1);  // object index
    for (std::int32_t v : {r.height, 0, 0, 0, 400}) put32(font, std::uint32_t(v));
    for (int v : {0, int(r.underline), int(r.strikeOut), r.charSet, 0, 0, r.quality, 0})
        font.push_back(std::uint8_t(v));
    Bytes face = utf16(r.face);
    face.resize(64, 0);
    font.insert(font.end(), face.begin(), face.end());

    const std::size_t units = r.wide ? r.string.size() / 2 : r.string.size();
    Bytes text;
    for (int i = 0; i < 4; ++i) put32(text, 0);  // bounds
    for (std::uint32_t v : {r.graphicsMode, 0u, 0u, 10u, 30u, std::uint32_t(units)}) put32(text, v);
    const std::uint32_t offString = 76, stringBytes = std::uint32_t((r.string.size() + 3) / 4 * 4);
    put32(text, offString);
    put32(text, r.options);
    for (int i = 0; i < 4; ++i) put32(text, 0);  // box
    put32(text, r.dx.empty() ? 0 : offString + stringBytes);
    text.insert(text.end(), r.string.begin(), r.string.end());
    while ((text.size() + 8) % 4) text.push_back(0);
    for (std::int32_t d : r.dx) put32(text, std::uint32_t(d));

    EmfWriter out;
    if (!r.world.empty()) {
        const auto& m = r.world;
        out.raw(EmrModifyWorldTransform, worldTransform({m[0], m[1], m[2], m[3], m[4], m[5]}));
    }
    if (r.align) out.add(EmrSetTextAlign, {std::int32_t(r.align)});
    return out.raw(kEmrCreateFont, font)
        .add(kEmrSelectObject, {1})
        .raw(r.wide ? EmrExtTextOutW : kEmrExtTextOutA, text)
        .bytes();
}

TextRun play(const Record& r) {
    Capture capture;
    playMetafile(*readMetafile(std::make_shared<const FileContent>(file(r))), capture,
                 QRect(0, 0, 101, 51));
    EXPECT_EQ(capture.runs.size(), 1u) << r.what;
    return capture.runs.empty() ? TextRun{} : capture.runs.front();
}

// The record drawn on a white image by the painter backend.
QImage drawnOnWhite(const Record& r) {
    QImage image(101, 51, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterBackend backend(painter);
    playMetafile(*readMetafile(std::make_shared<const FileContent>(file(r))), backend,
                 QRect(0, 0, 101, 51));
    painter.end();
    return image;
}

struct Glyph {
    quint32 index;
    double x;
};

std::vector<Glyph> glyphsLeftToRight(const TextRun& run) {
    std::vector<Glyph> out;
    for (const QGlyphRun& g : run.glyphs)
        for (qsizetype i = 0; i < g.glyphIndexes().size(); ++i)
            out.push_back({g.glyphIndexes()[i], g.positions()[i].x()});
    std::stable_sort(out.begin(), out.end(), [](Glyph a, Glyph b) { return a.x < b.x; });
    return out;
}

// The glyphs the font's own shaping gives, in visual order.
std::vector<quint32> shapedGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    TextRun run;
    for (const QGlyphRun& g : layout.glyphRuns()) run.glyphs.push_back(g);
    std::vector<quint32> out;
    for (const Glyph& g : glyphsLeftToRight(run)) out.push_back(g.index);
    return out;
}

TEST(MetafileTextRecords, ShapedRunsGlyphIndicesAndCodePages) {
    const QString arabic = u"\u0633\u0644\u0627\u0645"_qs;  // salaam: seen, lam-alef, meem
    const QString marked = u"e\u0301a"_qs;                  // e, combining acute, a
    const QString pair = u"A\U00010300"_qs;                 // A and an Old Italic letter

    {
        SCOPED_TRACE("Arabic: joined, first letter in the rightmost cell");
        const TextRun run =
            play({"arabic", 0, utf16(arabic.toStdU16String()), true, {10, 10, 10, 10}});
        const auto glyphs = glyphsLeftToRight(run);
        std::vector<quint32> indexes;
        for (const Glyph& g : glyphs) indexes.push_back(g.index);
        EXPECT_EQ(indexes, shapedGlyphs(arabic, run.font));
        // The isolated seen is not what a joined word shows.
        const QRawFont raw = QRawFont::fromFont(run.font);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_NE(glyphs.back().index, raw.glyphIndexesForString(u"\u0633"_qs).value(0));
        EXPECT_NEAR(glyphs.back().x, run.advances[0] * 3, 0.5);  // cells of 10 from the right
        EXPECT_NEAR(glyphs.front().x, 0, 0.5);
    }
    {
        SCOPED_TRACE("a long run is shaped a piece at a time, every word whole");
        const QString word = arabic + QLatin1Char(' ');
        const QString text = word.repeated(300);
        const TextRun run = play({"long arabic", 0, utf16(text.toStdU16String()), true,
                                  std::vector<std::int32_t>(std::size_t(text.size()), 2)});
        const auto glyphs = glyphsLeftToRight(run);
        EXPECT_EQ(glyphs.size(), shapedGlyphs(word, run.font).size() * 300);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_GE(glyphs.front().x, -0.5);
        EXPECT_LT(glyphs.back().x, run.advances[0] * double(text.size()));
    }
    {
        SCOPED_TRACE("a combining mark stays on its base; the next letter on its own cell");
        const TextRun run = play({"marks", 0, utf16(marked.toStdU16String()), true, {12, 7, 12}});
        const auto glyphs = glyphsLeftToRight(run);
        const double cell = run.advances[0] + run.advances[1];
        ASSERT_FALSE(glyphs.empty());
        EXPECT_NEAR(glyphs.back().x, cell, 0.5);
        EXPECT_EQ(
            std::count_if(glyphs.begin(), glyphs.end(), [&](Glyph g) { return g.x >= cell - 0.5; }),
            1);
    }
    {
        SCOPED_TRACE("a surrogate pair is one character");
        const TextRun run = play({"pair", 0, utf16(pair.toStdU16String()), true, {10, 10, 0}});
        const auto glyphs = glyphsLeftToRight(run);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_NEAR(glyphs[1].x, run.advances[0], 0.5);
        EXPECT_EQ(glyphs[1].index,
                  QRawFont::fromFont(run.font).glyphIndexesForString(u"\U00010300"_qs).value(0));
    }
    {
        SCOPED_TRACE("glyph indices of the selected font, at their cells or their own advances");
        const Bytes indices = {36, 0, 37, 0, 38, 0};
        const TextRun spaced = play({"glyphs", 0, indices, true, {15, 15, 15}, kGlyphIndices});
        const TextRun plain = play({"glyphs", 0, indices, true, {}, kGlyphIndices});
        EXPECT_TRUE(spaced.text.isEmpty());
        const auto a = glyphsLeftToRight(spaced), b = glyphsLeftToRight(plain);
        ASSERT_EQ(a.size(), 3u);
        ASSERT_EQ(b.size(), 3u);
        const QList<QPointF> advances =
            QRawFont::fromFont(plain.font).advancesForGlyphIndexes({36, 37});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a[std::size_t(i)].index, quint32(36 + i));
            EXPECT_NEAR(a[std::size_t(i)].x, spaced.advances[0] * i, 0.5);
        }
        EXPECT_NEAR(b[1].x, std::round(advances[0].x()), 0.01);
        EXPECT_NEAR(b[2].x, std::round(advances[0].x()) + std::round(advances[1].x()), 0.01);
    }

    // 8-bit text by the font's character set; a double-byte character takes the spacing of
    // both its bytes.
    const struct {
        const char* what;
        int charSet;
        Bytes bytes;
        std::vector<std::int32_t> dx;
        QString text;
        std::size_t advances;
    } eightBit[] = {
        {"Windows-1251", 204, {0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}, {}, u"Привет"_qs, 6},
        {"Windows-1253", 161, {0xC1, 0xE8, 0xDE, 0xED, 0xE1}, {}, u"Αθήνα"_qs, 5},
        {"Windows-1252", 0, {0x80, 'a', 0x81}, {}, u"€a\u0081"_qs, 3},
        {"Shift JIS", 128, {0x93, 0xFA, 0x96, 0x7B, 'a'}, {9, 9, 9, 9, 5}, u"日本a"_qs, 3},
    };
    for (const auto& c : eightBit) {
        SCOPED_TRACE(c.what);
        const TextRun run = play({c.what, c.charSet, c.bytes, false, c.dx});
        EXPECT_EQ(run.text, c.text);
        ASSERT_EQ(run.advances.size(), c.advances);
        if (!c.dx.empty()) {
            EXPECT_NEAR(run.advances[0], 2 * run.advances[2] * 9 / 5, 0.01);
            EXPECT_NEAR(run.advances[1], run.advances[0], 0.01);
        }
    }
}

TEST(MetafileTextRecords, UnspacedTextAdvancesByWholePixelsWithoutKerning) {
    // "AV" and "To" are kerned pairs of the font; the system does not kern them.
    for (const char* text : {"AVAV", "To.", "Wave"}) {
        SCOPED_TRACE(text);
        const Bytes bytes(text, text + std::strlen(text));
        const TextRun run = play({"plain", 0, bytes, false, {}});
        const QRawFont raw = QRawFont::fromFont(run.font);
        const QList<QPointF> natural = raw.advancesForGlyphIndexes(
            raw.glyphIndexesForString(QString::fromLatin1(text)), QRawFont::UseDesignMetrics);
        ASSERT_EQ(run.advances.size(), std::size_t(natural.size()));
        double x = 0;
        const auto glyphs = glyphsLeftToRight(run);
        ASSERT_EQ(glyphs.size(), run.advances.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(run.advances[i], std::round(natural[qsizetype(i)].x()));
            EXPECT_EQ(glyphs[i].x, x);
            x += run.advances[i];
        }
    }
}

TEST(MetafileTextRecords, TopAndBottomAlignByTheWholePixelsOfAscentAndDescent) {
    // The reference point lands between pixels (the picture is drawn 1 % larger), DejaVu Sans
    // at 20 pixels has an ascent of 18.6 and a descent of 4.7 pixels.
    Record r{"aligned", 0, {'H', 'g'}, false, {}};
    r.align = 24;  // baseline
    const QPointF reference = play(r).origin;
    EXPECT_EQ(reference, QPointF(10, 30));
    r.align = 0;  // top
    const TextRun top = play(r);
    const QFontMetricsF metrics(top.font);
    ASSERT_NE(metrics.ascent(), std::round(metrics.ascent()));
    EXPECT_EQ(top.origin, reference + QPointF(0, std::round(metrics.ascent())));
    r.align = 8;  // bottom
    EXPECT_EQ(play(r).origin, reference - QPointF(0, std::round(metrics.descent())));
}

// The rectangle of the pixels darker than mid-grey.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(MetafileTextRecords, FontHeightsDropTheFractionOfADevicePixel) {
    // The picture is drawn 1 % larger: 19 units come out at 19.19 pixels, 20 at 20.2, and 20
    // under a world of 0.985 at 19.9, which the system makes a font of 19 pixels, not 20.
    const auto drawn = [](std::int32_t height, float world) {
        Record r{"height", 0, {'H', 'E', 'H'}, false, {}};
        r.face = u"Liberation Sans";
        r.height = height;
        r.world = {world, 0, 0, world, 0, 0};
        return std::make_pair(play(r).font.pixelSize(), inkBox(drawnOnWhite(r)).size());
    };
    const auto [nineteen, nineteenInk] = drawn(-19, 1);
    const auto [twenty, twentyInk] = drawn(-20, 1);
    const auto [almostTwenty, almostTwentyInk] = drawn(-20, 0.985f);
    EXPECT_EQ(nineteen, 19);
    EXPECT_EQ(twenty, 20);
    EXPECT_EQ(almostTwenty, 19);
    ASSERT_NE(nineteenInk, twentyInk);
    EXPECT_EQ(almostTwentyInk, nineteenInk);
}

TEST(MetafileTextRecords, CompatibleModeTextStandsUprightUnderATurnedWorld) {
    // The world turned 30 degrees clockwise on screen; three letters on cells of 10.
    const float c = float(std::cos(M_PI / 6)), s = float(std::sin(M_PI / 6));
    Record r{"turned", 0, {'A', 'B', 'C'}, false, {10, 10, 10}};
    r.world = {c, s, -s, c, 0, 0};
    r.graphicsMode = 2;  // advanced: the glyphs turn with the world
    const TextRun turned = play(r);
    r.graphicsMode = 1;
    const TextRun upright = play(r);

    EXPECT_NEAR(turned.angle, 330, 0.01);
    EXPECT_EQ(turned.font.pixelSize(), 20);
    EXPECT_EQ(upright.angle, 0);
    EXPECT_EQ(upright.font.pixelSize(), 17);  // 20 x cos 30
    ASSERT_EQ(turned.glyphs.size(), 1u);
    ASSERT_EQ(upright.glyphs.size(), 1u);
    const QList<QPointF> along = turned.glyphs[0].positions();
    const QList<QPointF> placed = upright.glyphs[0].positions();
    ASSERT_EQ(along.size(), 3);
    ASSERT_EQ(placed.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each upright glyph starts where its cell on the turned baseline does.
        EXPECT_NEAR(along[i].x(), turned.advances[0] * double(i), 0.01);
        EXPECT_NEAR(placed[i].x(), along[i].x() * c, 0.01);
        EXPECT_NEAR(placed[i].y(), along[i].y() + along[i].x() * s, 0.01);
    }
}

TEST(MetafileTextRecords, UnderlineAndStrikeOutSpanTheCellsAtTheRun) {
    // Spaces draw no ink of their own: every dark pixel is the line.
    const struct {
        const char* what;
        bool underline, strikeOut;
    } cases[] = {{"underline", true, false}, {"strike-out", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Record r{c.what, 0, {' ', ' '}, false, {30, 30}, 0, c.underline, c.strikeOut};
        const QPointF baseline = play(r).origin;
        const QImage image = drawnOnWhite(r);
        int lineRow = -1, strayPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int x = 0; x < image.width(); ++x) {
                const bool ink = qGray(image.pixel(x, y)) < 128;
                const bool onLine = x >= baseline.x() - 1 && x <= baseline.x() + 60;
                dark += ink && onLine;
                strayPixels += ink && !onLine;
            }
            if (dark >= 58) lineRow = y;
        }
        EXPECT_EQ(strayPixels, 0);
        ASSERT_GE(lineRow, 0);
        if (c.underline) {
            EXPECT_GE(lineRow, baseline.y());
            EXPECT_LE(lineRow, baseline.y() + 4);
        } else {
            EXPECT_LT(lineRow, baseline.y());
            EXPECT_GE(lineRow, baseline.y() - 10);
        }
    }
}

TEST(MetafileTextRecords, TextIsSmoothedOnlyWhereTheFontAsksForGreyLevels) {
    // Liberation Sans asks for grey levels up to 8 pixels and from 18, hard edges between;
    // DejaVu Sans asks for them at every size above 8.
    const struct {
        const char16_t* face;
        std::int32_t height;
        int quality;
        bool grey;
    } cases[] = {
        {u"Liberation Sans", -13, 0, false},
        {u"Liberation Sans", -24, 0, true},
        {u"DejaVu Sans", -13, 0, true},
        {u"DejaVu Sans", -24, 3, false},  // never smoothed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.face).toStdString() + " " + std::to_string(c.height));
        Record r{"smoothing", 0, {'H', 'a', 'm', 'b', 'u', 'r', 'g'}, false, {}};
        r.face = c.face;
        r.height = c.height;
        r.quality = c.quality;
        const QImage image = drawnOnWhite(r);
        int ink = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int level = qGray(image.pixel(x, y));
                ink += level == 0;
                grey += level > 0 && level < 255;
            }
        EXPECT_GT(ink + grey, 20);
        EXPECT_EQ(grey > 0, c.grey) << grey << " grey pixels";
    }
}

TEST(MetafileTextRecords, GlyphsFitThePixelGridWhereTheFontAsksForIt) {
    // Liberation Sans and DejaVu Sans ask for grid-fitting from 9 pixels, and for none up to 8.
    // Fitted, the crossbar of an "H" is moved onto rows that it covers at least half; unfitted,
    // it lies where its outline puts it, spread thinly over the rows it crosses.
    const struct {
        const char16_t* face;
        std::int32_t height;
        bool fitted;
    } cases[] = {
        {u"Liberation Sans", -24, true},
        {u"DejaVu Sans", -20, true},
        {u"Liberation Sans", -8, false},
        {u"DejaVu Sans", -8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.face).toStdString() + " " + std::to_string(c.height));
        Record r{"fitting", 0, {'H'}, false, {}};
        r.face = c.face;
        r.height = c.height;
        r.align = 24;  // baseline
        const TextRun run = play(r);
        ASSERT_EQ(run.advances.size(), 1u);
        const QImage image = drawnOnWhite(r);
        const int middle = int(run.origin.x() + std::round(run.advances[0] / 2));
        int touched = 0, faint = 0;
        for (int y = int(run.origin.y()) - 20; y <= int(run.origin.y()); ++y) {
            const int level = qGray(image.pixel(middle, y));
            touched += level < 255;
            faint += level >= 128 && level < 255;
        }
        EXPECT_GT(touched, 0);
        EXPECT_EQ(faint == 0, c.fitted) << faint << " faint rows of " << touched;
    }
}

TEST(MetafileTextRecords, TallGlyphsOfCharactersNoFaceHasAreDrawnAsTheirBoxes) {
    // Qt draws characters that no face here has with a stand-in without outlines: a box two
    // pixels inside the glyph's cell. Tall ones are drawn as that box instead of being traced
    // from images made at their size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(300);
    QTextLayout layout(QStringLiteral("\u0710"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> placed = layout.glyphRuns();
    if (placed.isEmpty() || placed.first().rawFont().pixelSize() > 0)
        GTEST_SKIP() << "a face here has the character";
    const QGlyphRun& glyphs = placed.first();
    TextRun run;
    run.font = font;
    run.origin = QPointF(50, 50);  // the glyph's cell lies below the line's top
    run.color = Qt::black;
    run.glyphs.assign(placed.begin(), placed.end());
    QImage drawn(500, 400, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        PainterBackend(painter).drawText(run);
    }
    const QRect box = glyphs.rawFont()
                          .boundingRect(glyphs.glyphIndexes().first())
                          .translated(run.origin + glyphs.positions().first())
                          .toAlignedRect()
                          .intersected(drawn.rect());
    ASSERT_GT(box.width() * box.height(), 10000);
    int outside = 0, inside = 0, onBox = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const bool ink = qGray(drawn.pixel(x, y)) < 255;
            if (box.adjusted(4, 4, -4, -4).contains(x, y))
                inside += ink;
            else if (!box.adjusted(1, 1, -1, -1).contains(x, y))
                outside += ink;
            else
                onBox += ink;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(onBox, 3 * (box.width() + box.height()) / 2);  // a line along all four sides
}

TEST(MetafileTextRecords, TextTallerThanGlyphImagesDrawsTheOutlinesQtDraws) {
    // From 256 pixels up text is filled as outlines, as Qt itself draws outline fonts this
    // large: the same pixels, on a turned baseline too, for text and for placed glyphs.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(300);
    QTextLayout layout(QStringLiteral("Ag"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double ascent = line.ascent();
    // Positions from the baseline, as the player places them.
    QList<QGlyphRun> placed = layout.glyphRuns();
    ASSERT_FALSE(placed.isEmpty());
    for (QGlyphRun& g : placed) {
        QList<QPointF> positions = g.positions();
        for (QPointF& p : positions) p.ry() -= ascent;
        g.setPositions(positions);
    }
    for (const bool glyphs : {false, true})
        for (const double angle : {0.0, 30.0}) {
            SCOPED_TRACE(std::string(glyphs ? "glyphs" : "text") + " at " + std::to_string(angle));
            TextRun run;
            run.font = font;
            run.origin = QPointF(40, 320);
            run.angle = angle;
            run.color = Qt::black;
            if (glyphs)
                run.glyphs.assign(placed.begin(), placed.end());
            else
                run.text = QStringLiteral("Ag");
            // Not an image whose text is blended again afterwards.
            QImage drawn(600, 400, QImage::Format_ARGB32), qt = drawn;
            drawn.fill(Qt::white);
            qt.fill(Qt::white);
            {
                QPainter painter(&drawn);
                PainterBackend(painter).drawText(run);
            }
            QPainter painter(&qt);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.translate(run.origin);
            painter.rotate(-angle);
            painter.setFont(font);
            painter.setPen(Qt::black);
            if (glyphs)
                for (const QGlyphRun& g : placed) painter.drawGlyphRun(QPointF(0, 0), g);
            else
                painter.drawText(QPointF(0, 0), run.text);
            painter.end();
            int ink = 0, differing = 0;
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x) {
                    ink += qGray(qt.pixel(x, y)) < 128;
                    differing += drawn.pixel(x, y) != qt.pixel(x, y);
                }
            EXPECT_GT(ink, 10000);
            EXPECT_EQ(differing, 0);
        }
}

TEST(MetafileTextRecords, GlyphIndicesOutsideTheFontOrNoneAtAllDrawSafely) {
    for (const Bytes& indices : {Bytes{0xFF, 0xFF, 0xFE, 0xFF, 36, 0}, Bytes{}}) {
        QImage image(100, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterBackend backend(painter);
        const Record r{"glyphs", 0, indices, true, {}, kGlyphIndices};
        EXPECT_EQ(playMetafile(*readMetafile(std::make_shared<const FileContent>(file(r))), backend,
                               QRect(0, 0, 101, 51)),
                  PlayResult::Finished);
    }
}

}  // namespace
