#include "pictures/metafile/TextLayout.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "pictures/metafile/FontCache.h"
#include "pictures/metafile/PlayerGeometry.h"
#include "pictures/metafile/TextFont.h"

using playerGeometry::axisScale;

namespace {

// Output advances from the spacing array, one per UTF-16 unit (glyph of a glyph-index run):
// the entries of the unit's bytes summed. A short array leaves the rest without advance.
std::vector<double> recordAdvances(const TextOptions& options, std::size_t units, double scale) {
    const std::size_t step = (options.flags & ETO_PDY) ? 2 : 1;
    std::vector<double> out;
    out.reserve(units);
    std::size_t entry = 0;
    for (std::size_t u = 0; u < units; ++u) {
        const std::size_t entries = u < options.dxPerUnit.size() ? options.dxPerUnit[u] : 1;
        double advance = 0;
        for (std::size_t k = 0; k < entries && entry * step < options.dx.size(); ++k, ++entry)
            advance += options.dx[entry * step];
        out.push_back(advance * scale);
    }
    return out;
}

void appendGlyphs(std::vector<QGlyphRun>& runs, const QGlyphRun& glyphs, QPointF shift) {
    QList<QPointF> positions = glyphs.positions();
    for (QPointF& p : positions) p += shift;
    if (!runs.empty() && runs.back().rawFont() == glyphs.rawFont()) {
        // Taken out of the run first, so that the lists grow in place instead of being copied.
        QGlyphRun& last = runs.back();
        QList<quint32> indexes = last.glyphIndexes();
        QList<QPointF> lastPositions = last.positions();
        last.setGlyphIndexes({});
        last.setPositions({});
        indexes += glyphs.glyphIndexes();
        lastPositions += positions;
        last.setGlyphIndexes(indexes);
        last.setPositions(lastPositions);
        return;
    }
    QGlyphRun placed = glyphs;
    placed.setPositions(positions);
    runs.push_back(placed);
}

bool simpleAlphabets(const QString& text) {
    for (const QChar c : text) {
        if (c.isMark() || c.isSurrogate()) return false;
        switch (c.script()) {
            case QChar::Script_Common:
            case QChar::Script_Latin:
            case QChar::Script_Greek:
            case QChar::Script_Cyrillic:
                break;
            default:
                return false;
        }
    }
    return true;
}

// The system advances a character by its width in whole pixels at the output size, without
// kerning: the glyph's design advance rounded (the stand-in faces' own grid-fitting would move
// them elsewhere than the Windows faces' does).
std::vector<double> wholePixelAdvances(const QString& text, const QFont& font) {
    std::vector<double> out;
    out.reserve(std::size_t(text.size()));
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> indexes = raw.glyphIndexesForString(text);
    if (indexes.size() == text.size() && !indexes.contains(0)) {
        for (const QPointF& advance :
             raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics))
            out.push_back(std::round(advance.x()));
        return out;
    }
    // Characters the font lacks come from a fallback face, which the metrics know.
    QFont design = font;
    design.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(design);
    for (const QChar c : text) out.push_back(std::round(metrics.horizontalAdvance(c)));
    return out;
}

// The line's extra space in whole pixels spread over its spaces: each takes an equal share, and
// the first ones a pixel each of what does not divide evenly.
void spreadOverSpaces(std::vector<double>& advances, const QString& text, double total,
                      int spaces) {
    const double share = std::trunc(total / spaces);
    double rest = total - share * spaces;
    for (qsizetype i = 0; i < text.size() && std::size_t(i) < advances.size(); ++i) {
        if (text[i] != QLatin1Char(' ')) continue;
        const double pixel = rest > 0 ? 1 : rest < 0 ? -1 : 0;
        advances[std::size_t(i)] += share + pixel;
        rest -= pixel;
    }
}

struct Placed {
    std::vector<QGlyphRun> glyphs;
    double width = 0;
};

// Glyphs of one font side by side, each on a cell of the given widths (none past their end).
Placed onCells(const QRawFont& raw, const QList<quint32>& indexes,
               const std::vector<double>& cells) {
    Placed placed;
    if (indexes.isEmpty()) return placed;
    QList<QPointF> positions;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        positions << QPointF(placed.width, 0);
        if (std::size_t(i) < cells.size()) placed.width += cells[std::size_t(i)];
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    placed.glyphs.push_back(run);
    return placed;
}

// The system lays out a spaced run without kerning, and text of the simple alphabets without
// their ligatures; other scripts and combining marks take the font's shaping.
QFont shapingFont(const QString& text, const QFont& font) {
    QFont shaping = font;
    shaping.setKerning(false);
    if (simpleAlphabets(text))
        shaping.setStyleStrategy(
            QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return shaping;
}

// The layout's text shaped as one line, unwrapped, in the run's direction.
QTextLine shapeOneLine(QTextLayout& layout, bool rightToLeft) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// A grapheme cluster of the shaped line: its units, its glyphs, where the line puts it and the
// cell it takes.
struct Cluster {
    int from = 0, to = 0;
    QList<QGlyphRun> glyphs;
    double left = 0, cell = 0;
};

using TakenGlyphs = std::set<std::tuple<quint32, double, double>>;  // a ligature spans clusters

// The cluster of units from..to: the line's glyphs for them that no cluster before has taken,
// and its cell, the sum of its units' advances.
Cluster clusterAt(const QTextLine& line, int from, int to, TakenGlyphs& taken,
                  const std::vector<double>& advances) {
    Cluster c{from, to, {}, line.cursorToX(from), 0};
    double left = INFINITY, anyLeft = INFINITY;
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        const QList<quint32> all = run.glyphIndexes();
        const QList<QPointF> allPositions = run.positions();
        const QList<QPointF> glyphAdvances = run.rawFont().advancesForGlyphIndexes(all);
        for (qsizetype g = 0; g < all.size(); ++g) {
            const QPointF p = allPositions[g];
            if (!taken.emplace(all[g], p.x(), p.y()).second) continue;
            indexes << all[g];
            positions << p;
            // The cluster starts where its first advancing glyph does; marks alone start
            // where they are.
            if (glyphAdvances[g].x() != 0) left = std::min(left, p.x());
            anyLeft = std::min(anyLeft, p.x());
        }
        if (indexes.isEmpty()) continue;
        QGlyphRun own = run;
        own.setGlyphIndexes(indexes);
        own.setPositions(positions);
        c.glyphs << own;
    }
    if (std::isfinite(left))
        c.left = left;
    else if (std::isfinite(anyLeft))
        c.left = anyLeft;
    for (int u = from; u < to && std::size_t(u) < advances.size(); ++u)
        c.cell += advances[std::size_t(u)];
    return c;
}

// The line's grapheme clusters in text order. Out of budget: the clusters placed so far.
std::vector<Cluster> clustersOf(const QString& text, const QTextLine& line,
                                const std::vector<double>& advances, PlayBudget& budget) {
    std::vector<Cluster> clusters;
    TakenGlyphs taken;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int from = 0; from < text.size();) {
        graphemes.setPosition(from);
        int to = int(graphemes.toNextBoundary());
        if (to <= from) to = int(text.size());
        // Out of budget: the clusters placed so far are what is drawn.
        if (!budget.charge(PlayBudget::kTextCluster + (to - from) * PlayBudget::kTextUnit)) break;
        clusters.push_back(clusterAt(line, from, to, taken, advances));
        from = to;
    }
    return clusters;
}

// The text shaped as one line, each grapheme cluster then moved to its place in a row of cells:
// a cluster's cell is the sum of its units' advances. Cells follow the visual order the shaping
// gives, so right-to-left text fills them from the right end.
Placed placeClusters(const QString& text, const QFont& font, bool rightToLeft,
                     const std::vector<double>& advances, PlayBudget& budget) {
    Placed placed;
    // Left-to-right text of the simple alphabets that the font covers is one glyph a character:
    // no shaping to ask for.
    if (!rightToLeft && simpleAlphabets(text)) {
        const QRawFont raw = QRawFont::fromFont(font);
        const QList<quint32> indexes = raw.glyphIndexesForString(text);
        if (indexes.size() == text.size() && !indexes.contains(0))
            return onCells(raw, indexes, advances);
    }
    QTextLayout layout(text, shapingFont(text, font));
    const QTextLine line = shapeOneLine(layout, rightToLeft);
    if (!line.isValid()) return placed;

    std::vector<Cluster> clusters = clustersOf(text, line, advances, budget);
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.left < b.left; });
    for (const Cluster& c : clusters) {
        for (const QGlyphRun& run : c.glyphs)
            appendGlyphs(placed.glyphs, run, QPointF(placed.width - c.left, -line.ascent()));
        placed.width += c.cell;
    }
    return placed;
}

// Long runs are shaped a piece at a time, each piece ending at a space where one is near (the
// cost of placing clusters grows with the length of the line they are looked up in). A cluster
// longer than a piece (a letter under thousands of marks) is cut inside, where its marks would
// stack on the ones before anyway.
constexpr qsizetype kMaxShapedUnits = 512;

// The ends of the text's grapheme clusters, in order, found in one pass.
std::vector<qsizetype> clusterEnds(const QString& text) {
    std::vector<qsizetype> ends;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        ends.push_back(at);
    if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
    return ends;
}

// Where the piece from `from` ends: at the last cluster end that fits, else inside the cluster
// (never between the halves of a surrogate pair); then at a space near its end.
// next: the first of ends past from.
qsizetype pieceEnd(const QString& text, const std::vector<qsizetype>& ends, std::size_t next,
                   qsizetype from) {
    if (text.size() - from <= kMaxShapedUnits) return text.size();
    qsizetype to = from;
    for (; next < ends.size() && ends[next] <= from + kMaxShapedUnits; ++next) to = ends[next];
    if (to <= from) {
        to = from + kMaxShapedUnits;
        if (text[to - 1].isHighSurrogate()) --to;
    }
    for (qsizetype space = to - 1; space > from + kMaxShapedUnits / 2; --space)
        if (text[space].isSpace()) return space + 1;
    return to;
}

Placed placeRun(const QString& text, const QFont& font, bool rightToLeft,
                const std::vector<double>& advances, PlayBudget& budget) {
    if (text.size() <= kMaxShapedUnits)
        return placeClusters(text, font, rightToLeft, advances, budget);
    Placed placed;
    const std::vector<qsizetype> ends = clusterEnds(text);
    std::size_t next = 0;
    for (qsizetype from = 0; from < text.size() && !budget.spent();) {
        const qsizetype to = pieceEnd(text, ends, next, from);
        while (next < ends.size() && ends[next] <= to) ++next;
        const auto first =
            advances.begin() + std::min<std::size_t>(std::size_t(from), advances.size());
        const auto last =
            advances.begin() + std::min<std::size_t>(std::size_t(to), advances.size());
        const Placed piece = placeClusters(text.mid(from, to - from), font, rightToLeft,
                                           std::vector<double>(first, last), budget);
        for (const QGlyphRun& run : piece.glyphs)
            appendGlyphs(placed.glyphs, run, {placed.width, 0});
        placed.width += piece.width;
        from = to;
    }
    return placed;
}

// Glyph indices of the selected font, each at its cell or its own whole-pixel advance plus the
// extra.
Placed placeGlyphIndices(const std::vector<std::uint16_t>& glyphs, const QFont& font,
                         const std::vector<double>& advances, double extra) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> indexes(glyphs.begin(), glyphs.end());
    if (!advances.empty()) return onCells(raw, indexes, advances);
    std::vector<double> cells;
    for (const QPointF& natural : raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics))
        cells.push_back(std::round(natural.x()) + extra);
    return onCells(raw, indexes, cells);
}

// The run's glyphs turned back to stand at angle (degrees, counter-clockwise on screen), each
// keeping its place along the baseline.
void standGlyphsAt(TextRun& run, double angle) {
    const double turn = (run.angle - angle) * M_PI / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    for (QGlyphRun& glyphs : run.glyphs) {
        QList<QPointF> positions = glyphs.positions();
        for (QPointF& p : positions) p = QPointF(p.x() * c, p.y() - p.x() * s);
        glyphs.setPositions(positions);
    }
    run.angle = angle;
}

// Glyphs recorded upright stand so only where the world transform turns them and keeps some of
// each logical axis on its own device axis.
bool standsUpright(const TextOptions& options, const QTransform& t) {
    const bool worldTurns = t.m12() != 0 || t.m21() != 0;
    return options.upright && worldTurns && t.m11() != 0 && t.m22() != 0;
}

// The escapement turns the baseline from the logical x axis towards the logical -y axis (up on a
// default page), so a page whose y axis points up turns it the other way on screen. Degrees,
// counter-clockwise on screen, from 0 up to 360.
double baselineAngle(const LogFont& font, const QTransform& t) {
    const double escapement = font.escapement / 10.0 * M_PI / 180;
    const QPointF baseline =
        t.map(QPointF(std::cos(escapement), -std::sin(escapement))) - t.map(QPointF(0, 0));
    double angle = std::atan2(-baseline.y(), baseline.x()) * 180 / M_PI;
    if (angle < 0) angle += 360;
    return angle;
}

// The run's cells in output pixels: from the spacing array, else the whole-pixel advances (of the
// font at the size of the spacing) with the character extra and the justification's share; none
// when the font's own layout will do.
std::vector<double> runAdvances(const TextRun& run, const TextOptions& options,
                                const DeviceContext& dc, std::size_t units, double xScale,
                                double yScale, double extra, FontCache& fonts, PlayBudget& budget) {
    const bool byGlyphIndex = options.flags & ETO_GLYPH_INDEX;
    const bool justified = dc.breakCount > 0 && dc.breakExtra != 0;
    std::vector<double> advances;
    if (!options.dx.empty()) {
        advances = recordAdvances(options, units, xScale);
    } else if (!byGlyphIndex && (extra != 0 || justified || simpleAlphabets(run.text))) {
        // Each character advances as the font at the size of the spacing has it, carried onto
        // the output; the extra spacing goes after every character, the last one too.
        const QPointF spacing = dc.textSpacingScale;
        const QFont spacedBy = spacing == QPointF(1, 1) ? run.font
                                                        : fonts.font(dc.font, yScale * spacing.y(),
                                                                     xScale * spacing.x(), budget);
        advances = wholePixelAdvances(run.text, spacedBy);
        for (double& advance : advances) advance = advance / spacing.x() + extra;
        if (justified)
            spreadOverSpaces(advances, run.text, std::round(dc.breakExtra * xScale), dc.breakCount);
    }
    return advances;
}

// The run's glyphs on their cells (or the text left to the font's own layout); returns the
// run's width.
double placeText(TextRun& run, const TextOptions& options, std::size_t units, double extra,
                 const QFontMetricsF& metrics, PlayBudget& budget) {
    const bool byGlyphIndex = options.flags & ETO_GLYPH_INDEX;
    if (byGlyphIndex || !run.advances.empty()) {
        const Placed placed = byGlyphIndex
                                  ? placeGlyphIndices(options.glyphs, run.font, run.advances, extra)
                                  : placeRun(run.text, run.font, options.flags & ETO_RTLREADING,
                                             run.advances, budget);
        run.glyphs = placed.glyphs;
        return placed.width;
    }
    if (budget.charge(std::int64_t(units) * PlayBudget::kTextShapedUnit))
        return metrics.horizontalAdvance(run.text);
    run.text.clear();  // out of budget: nothing to draw
    return 0;
}

// The run's line on screen: the directions along its baseline and down across it, its width and
// its font's ascent and descent.
struct RunLine {
    QPointF along, down;
    double width, ascent, descent;
};

// Where the text's alignment puts the run's start from the reference point: along the baseline
// (x) and down across it (y).
QPointF alignmentShift(std::uint32_t textAlign, const RunLine& line) {
    double dxAlign = 0, dyAlign = 0;
    switch (textAlign & kHorizontalTextAlign) {
        case TA_RIGHT:
            dxAlign = -line.width;
            break;
        case TA_CENTER:
            dxAlign = -line.width / 2;
            break;
        default:
            break;
    }
    switch (textAlign & kVerticalTextAlign) {
        case TA_BASELINE:
            break;
        case TA_BOTTOM:
            dyAlign = -line.descent;
            break;
        default:
            dyAlign = line.ascent;
            break;
    }
    return {dxAlign, dyAlign};
}

// The box behind the run: the record's rectangle when it is opaque, else in opaque mode the
// run's cells from the ascent to the descent.
void layBackground(TextRun& run, const TextOptions& options, const DeviceContext& dc,
                   const QTransform& t, const RunLine& line, bool drawsSomething) {
    const QPointF along = line.along, down = line.down;
    if ((options.flags & ETO_OPAQUE) && options.box) {
        run.background = t.map(QPolygonF(options.box->normalized()));
        run.backgroundColor = dc.bkColor;
    } else if (dc.bkMode == OPAQUE && drawsSomething) {
        const QPointF top = run.origin - down * line.ascent;
        const double width = line.width, height = line.ascent + line.descent;
        run.background = QPolygonF(
            {top, top + along * width, top + along * width + down * height, top + down * height});
        run.backgroundColor = dc.bkColor;
    }
}

}  // namespace

LaidOutText layOutText(const QString& text, const TextOptions& options, const DeviceContext& dc,
                       const QTransform& t, QPointF origin, FontCache& fonts, PlayBudget& budget) {
    LaidOutText out;
    TextRun& run = out.run;
    const double xScale = axisScale(t, {1, 0}), yScale = axisScale(t, {0, 1});
    const bool byGlyphIndex = options.flags & ETO_GLYPH_INDEX;
    if (!byGlyphIndex) run.text = outputText(text, dc.font);
    // Upright glyphs are scaled as far as each logical axis still runs along its own device
    // axis (a quarter turn leaves nothing to scale by: then by the axes' whole lengths).
    const bool upright = standsUpright(options, t);
    run.font = upright ? fonts.font(dc.font, std::abs(t.m22()), std::abs(t.m11()), budget)
                       : fonts.font(dc.font, yScale, xScale, budget);
    run.color = dc.textColor;
    run.angle = baselineAngle(dc.font, t);

    const QFontMetricsF metrics(run.font);
    const std::size_t units = byGlyphIndex ? options.glyphs.size() : std::size_t(text.size());
    const double extra = dc.textCharExtra * xScale;
    run.advances = runAdvances(run, options, dc, units, xScale, yScale, extra, fonts, budget);
    const double width = placeText(run, options, units, extra, metrics, budget);
    const double a = run.angle * M_PI / 180;
    const RunLine line{{std::cos(a), -std::sin(a)},
                       {std::sin(a), std::cos(a)},
                       width,
                       std::round(metrics.ascent()),
                       std::round(metrics.descent())};
    const QPointF shift = alignmentShift(dc.textAlign, line);
    // The reference point is a whole device pixel, and so are the font's ascent and descent.
    const QPointF device(std::round(origin.x()), std::round(origin.y()));
    run.origin = device + line.along * shift.x() + line.down * shift.y();
    if ((dc.textAlign & TA_UPDATECP) && std::abs(xScale) > 0) {
        out.nextPosition = t.inverted().map(origin + line.along * (shift.x() + width));
    }

    // Only placed glyphs can stand apart from their baseline.
    if (upright && !run.glyphs.empty())
        standGlyphsAt(run, std::fmod(std::fmod(dc.font.escapement / 10.0, 360) + 360, 360));

    const bool drawsSomething = byGlyphIndex ? !options.glyphs.empty() : !text.isEmpty();
    layBackground(run, options, dc, t, line, drawsSomething);
    return out;
}
