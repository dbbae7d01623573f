#pragma once
// Text records laid out as the system lays them out: the run's advances (from the record's
// spacing array, the character extra or the font), its alignment to the reference point, its
// turn by the escapement, and the opaque box behind it, all resolved to output coordinates.

#include <QTransform>
#include <optional>
#include <vector>

#include "platform/graphics/metafile/DeviceContext.h"
#include "platform/graphics/metafile/DrawBackend.h"

// dx: logical advances per character (pairs with dy when pairs is set).
struct TextOptions {
    std::uint32_t flags = 0;  // 2 opaque, 4 clipped, 0x2000 dx/dy pairs
    std::optional<QRectF> box;
    std::vector<double> dx;
};

struct LaidOutText {
    TextRun run;
    std::optional<QPointF> nextPosition;  // logical; set when the text moves the current position
};

// origin: the reference point (or the current position) in output coordinates.
LaidOutText LayOutText(const QString& text, const TextOptions& options, const DeviceContext& dc,
                       const QTransform& logicalToOutput, QPointF origin);
