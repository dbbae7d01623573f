#pragma once
// Draws the player's calls on a QPainter. Fills, raster operations and the straight lines of thin
// pens cover whole pixels, as the system's do; wide pens' edges and thin pens' curves are
// antialiased. Text on an image blends its edges with the ground
// through a gamma, as the system smooths text.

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
    bool drawThinLines(const QPainterPath& path, const QPen& pen);

    QPainter& painter_;
    QTransform base_;
    QRectF visible_;  // output coordinates
    bool wholePixelLines_ = false;
};
