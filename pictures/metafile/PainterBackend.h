#pragma once
// Draws the player's calls on a QPainter, antialiased, except where whole pixels matter: raster
// operations, and fills that abut one another along an edge. Text on an image blends its edges
// with the ground through a gamma, as the system smooths text.

#include "pictures/metafile/DrawBackend.h"

class PainterBackend : public DrawBackend {
public:
    explicit PainterBackend(QPainter& painter);
    ~PainterBackend() override;

    QRectF visibleArea() const override;
    void setClip(const std::optional<QPainterPath>& clip) override;
    void drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                  QPainter::CompositionMode mode, bool antialias) override;
    void setWholePixelLines(bool whole) override { wholePixelLines_ = whole; }
    void drawText(const TextRun& run) override;
    void drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                   const QTransform& toOutput, QPainter::CompositionMode mode,
                   bool smooth) override;

private:
    // The last call, when it was a plain fill: a fill that follows it along a shared edge is
    // drawn without antialiasing, and so is it once more, so that no seam shows between them.
    struct Fill {
        QPainterPath path;
        QBrush brush;
        QPainter::CompositionMode mode;
        bool aliased = false;
    };
    void fill(const QPainterPath& path, const QBrush& brush, QPainter::CompositionMode mode,
              bool antialias);

    QPainter& painter_;
    QTransform base_;
    std::optional<Fill> lastFill_;
    QRectF visible_;  // output coordinates
    bool wholePixelLines_ = false;
};
