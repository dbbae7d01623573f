#pragma once
// The device-context machine that both record readers drive: the object table, the save stack,
// the transforms, the path bracket and the clip, and the drawing operations of the records in
// logical units. It resolves every call to output coordinates and hands it to a DrawBackend.

#include <array>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "pictures/metafile/DeviceContext.h"
#include "pictures/metafile/DrawBackend.h"
#include "pictures/metafile/FontCache.h"
#include "pictures/metafile/PlayBudget.h"
#include "pictures/metafile/TextLayout.h"

class MetafilePlayer {
public:
    struct Setup {
        QTransform deviceToOutput;                  // reference device pixels -> output
        QPointF pixelsPerMm{96 / 25.4, 96 / 25.4};  // reference device, for fixed map modes
        std::size_t objectSlots = 0;
        bool windowToViewportOnly = false;  // Windows metafiles: the window maps to the viewport
    };

    // Bounds on the work of one file, so that a hostile file cannot run for long or grow memory.
    static constexpr std::size_t kMaxObjects = 65536;
    static constexpr std::size_t kMaxSaveDepth = 1024;
    static constexpr std::size_t kMaxPathElements = 1 << 20;
    // Outlines reaching further than this past the surface, in output pixels, are cut to it.
    static constexpr double kCutMargin = 1024;
    // The most one outline may spend on smoothed edges before it is drawn with hard ones.
    static constexpr std::int64_t kMaxSmoothing = 150'000'000;

    MetafilePlayer(DrawBackend& backend, const Setup& setup, PlayBudget& budget);

    DeviceContext& dc() { return dc_; }
    const DeviceContext& dc() const { return dc_; }
    // The playback's one budget; the readers stop once it is spent.
    PlayBudget& budget() { return budget_; }

    QTransform logicalToOutput() const;
    QTransform logicalToDevice() const;
    const Setup& setup() const { return setup_; }

    // Object table. Enhanced files give the index; Windows metafiles take the lowest free slot.
    void createObject(std::uint32_t index, GdiObject object);
    void createObjectInFreeSlot(GdiObject object);
    void selectObject(std::uint32_t index);
    void selectStockObject(std::uint32_t id);
    void deleteObject(std::uint32_t index);
    const GdiObject* object(std::uint32_t index) const;
    void saveDC();
    void restoreDC(int relative);

    // Transforms changed: the next draw re-resolves them (no caching yet).
    void scaleViewportExt(double xNum, double xDen, double yNum, double yDen);
    void scaleWindowExt(double xNum, double xDen, double yNum, double yDen);

    // Drawing, logical units.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyPolyline(const std::vector<QPolygonF>& polylines);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    enum class ArcKind { Arc, Chord, Pie, ArcTo };
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF p, const QColor& color);

    // Paths.
    void beginPath();
    void endPath() {}
    void abortPath() { path_.reset(); }
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    // Clipping. Regions of enhanced files are in device units, of Windows metafiles logical;
    // mode: a RegionMode.
    void intersectClipRect(const QRectF& box);
    void excludeClipRect(const QRectF& box);
    void selectClipRegion(const std::optional<QPainterPath>& outputRegion, int mode);
    void offsetClip(QPointF logicalOffset);
    QPainterPath deviceToOutput(const QPainterPath& devicePath) const;
    // The rectangles of a region record (device units) or of a region object (device units in
    // enhanced files, logical in Windows metafiles) in output coordinates, as far as they can
    // be seen. An object is built again at each use, and paid for again.
    QPainterPath recordRegion(const std::vector<QRectF>& deviceRects);
    QPainterPath objectRegion(const GdiObject& region);
    QPainterPath logicalToOutput(const QPainterPath& logicalPath) const;

    // Regions (output coordinates).
    void fillRegion(const QPainterPath& region, const LogBrush& brush);
    void frameRegion(const QPainterPath& region, const LogBrush& brush, QSizeF logicalSize);
    void invertRegion(const QPainterPath& region);

    // Text, laid out as the system lays it out.
    using TextOptions = ::TextOptions;
    void textOut(QPointF reference, const QString& text, const TextOptions& options);

    // Bitmaps: source pixels of image into the logical target rectangle with a raster op.
    void drawBitmap(const QImage& image, const QRectF& source, const QRectF& target,
                    std::uint32_t rop);
    // A blit without a source: the brush (or black / white / inversion) over the rectangle.
    void patBlt(const QRectF& target, std::uint32_t rop);
    void gradientRect(const QRectF& box, const QColor& from, const QColor& to, bool vertical);
    // Each pixel shaded between the colours of the three vertices.
    void gradientTriangle(const QPolygonF& triangle, const std::array<QColor, 3>& colours);

private:
    void drawShape(const QPainterPath& logical, bool fill, bool stroke);
    void drawOutput(QPainterPath output, bool fill, bool stroke);
    // What of an outline can be drawn, clipped to the visible area and paid for; nothing when
    // it is out of sight or out of budget.
    struct Prepared {
        QPainterPath fill, stroke;  // the outline itself unless it reached past the view
        bool clipped = false;
        bool antialias = true;
    };
    std::optional<Prepared> prepare(const QPainterPath& output, bool fill, const QPen& pen);
    void drawPrepared(const Prepared& shape, const QPen& pen, const QBrush& brush,
                      QPainter::CompositionMode mode);
    QRectF visibleArea() const;
    QRegion pixelRegion(const QPainterPath& outline);
    void combinePixelClip(const QPainterPath& current, const QPainterPath& operand, int mode);
    // Clips of more elements than this are combined at whole pixels.
    static constexpr int kExactClipElements = 256;
    bool reservePath(qsizetype elements);
    void applyClip();
    void clipChanged() { dc_.clipId = ++lastClipId_; }
    void growObjects(std::size_t size);
    void putObject(std::uint32_t index, GdiObject object);
    QPen resolvePen() const;
    QBrush resolveBrush(const LogBrush& brush) const;
    QImage largePattern(const std::shared_ptr<const LogBrush::Decode>& decode) const;
    QImage colouredPattern(const QImage& pattern) const;
    bool laysBackground(const LogBrush& brush) const;
    QPainter::CompositionMode penMode() const;
    void appendToPath(const QPainterPath& logical);
    void connectToPath(const QPainterPath& logical);
    std::optional<QPainterPath>& current() { return path_; }
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind,
                         QPointF* arcStart, QPointF* arcEnd) const;

    DrawBackend& backend_;
    Setup setup_;
    DeviceContext dc_;
    std::vector<DeviceContext> saved_;
    std::vector<GdiObject> objects_;
    // Free slots of the object table, lowest first (Windows metafiles take the lowest).
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> freeSlots_;
    std::optional<QPainterPath> path_;  // output coordinates, open between BeginPath and the use
    std::uint64_t lastClipId_ = 0, appliedClipId_ = 0;
    FontCache fonts_;
    struct HeldPattern {
        std::shared_ptr<const LogBrush::Decode> source;
        QImage image;
    };
    mutable HeldPattern largePattern_;
    struct ColouredPattern {
        qint64 source = 0;
        QRgb text = 0, ground = 0;
        QImage image;
    };
    mutable ColouredPattern colouredPattern_;
    PlayBudget& budget_;
};
