#pragma once
// What the metafile player hands its drawing surface: calls with every piece of state already
// resolved to output coordinates (pens in output pixels, fonts at their output size), so that
// a backend only draws. The painter backend draws on QPainter; the recording backend writes a
// text trace that tests compare.

#include <QBrush>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <optional>
#include <vector>

struct TextRun {
    QString text;
    QFont font;        // pixel size in output pixels
    QPointF origin;    // left end of the baseline, output coordinates
    double angle = 0;  // degrees, counter-clockwise on screen
    QColor color;
    std::vector<double> advances;  // per character, output pixels along the baseline; empty: font's
    // The glyphs placed at those advances, positions from the origin with the baseline at y 0;
    // empty: the text is drawn with the font's own advances. Glyph-index runs have no text.
    std::vector<QGlyphRun> glyphs;
    std::optional<QPolygonF> background;  // opaque text background, output coordinates
    QColor backgroundColor;
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    // What can be seen of the output, in output coordinates: nothing outside is drawn.
    virtual QRectF visibleArea() const = 0;
    // nullopt removes clipping. Called only when the clip changes.
    virtual void setClip(const std::optional<QPainterPath>& clip) = 0;
    // antialias false: hard edges, for outlines too complex to smooth in reasonable time.
    virtual void drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                          QPainter::CompositionMode mode, bool antialias) = 0;
    // Windows metafiles draw in the system's compatible graphics mode, where a wide pen's line
    // runs on whole device pixels; enhanced metafiles in its advanced mode, where it keeps its
    // fractions of a pixel. Called before playing; backends that do not draw may ignore it.
    virtual void setWholePixelLines(bool) {}
    virtual void drawText(const TextRun& run) = 0;
    // source (in image pixels) drawn into the parallelogram that toOutput makes of target,
    // smoothly resampled or with the nearest source pixel.
    virtual void drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                           const QTransform& toOutput, QPainter::CompositionMode mode,
                           bool smooth) = 0;
};
