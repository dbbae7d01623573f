#pragma once
// Draws the player's calls on a QPainter. Fills and raster operations cover whole pixels, as the
// system's do; pens' edges are antialiased. Text on an image blends its edges with the ground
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
    QPainter& painter_;
    QTransform base_;
    QRectF visible_;  // output coordinates
    bool wholePixelLines_ = false;
};
