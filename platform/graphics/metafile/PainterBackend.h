/*
 * Replays drawing calls on a QPainter borrowed from the caller, which must outlive this object:
 * construction saves the painter's state and notes its transform, and destruction restores that
 * state, so saves and restores made in between must balance.
 */
#pragma once
// Draws the player's calls on a QPainter, antialiased.

#include "platform/graphics/metafile/DrawBackend.h"

class PainterBackend : public DrawBackend {
public:
    explicit PainterBackend(QPainter& painter);
    ~PainterBackend() override;

    void setClip(const std::optional<QPainterPath>& clip) override;
    void drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                  QPainter::CompositionMode mode) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                   const QTransform& toOutput, QPainter::CompositionMode mode) override;

private:
    QPainter& painter_;
    QTransform base_;
};
