#pragma once
// Writes each call of the player as one line of text, coordinates rounded to whole output
// pixels, so that tests can compare what was drawn without looking at pixels.

#include <QStringList>

#include "pictures/metafile/DrawBackend.h"

class RecordingBackend : public DrawBackend {
public:
    // What the player may treat as visible: by default a million pixels each way.
    explicit RecordingBackend(const QRectF& visible = QRectF(-1e6, -1e6, 2e6, 2e6))
        : visible_(visible) {}

    QRectF visibleArea() const override;
    void setClip(const std::optional<QPainterPath>& clip) override;
    void drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                  QPainter::CompositionMode mode, bool antialias) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                   const QTransform& toOutput, QPainter::CompositionMode mode,
                   bool smooth) override;

    const QStringList& trace() const { return trace_; }
    QString joined() const { return trace_.join('\n'); }

private:
    QRectF visible_;
    QStringList trace_;
};
