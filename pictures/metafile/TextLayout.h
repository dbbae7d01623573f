#pragma once
// Text records laid out as the system lays them out: the run's advances (from the record's
// spacing array, the character extra or the font), its alignment to the reference point, its
// turn by the escapement, and the opaque box behind it, all resolved to output coordinates.
// A run with a spacing array or character extra is shaped as a whole (joining, marks on their
// base, bidirectional order) and each of its clusters placed at its own spacing position;
// glyph-index runs are the selected font's glyphs at those positions.

#include <QTransform>
#include <optional>
#include <vector>

#include "pictures/GdiNames.h"
#include "pictures/metafile/DeviceContext.h"
#include "pictures/metafile/DrawBackend.h"
#include "pictures/metafile/PlayBudget.h"

class FontCache;

// dx: logical advances per character (pairs with dy under ETO_PDY).
struct TextOptions {
    std::uint32_t flags = 0;  // ExtTextOutOptions
    std::optional<QRectF> box;
    std::vector<double> dx;
    // Entries of dx per UTF-16 unit of the text (8-bit text of a double-byte code page has one
    // per byte); empty: one each.
    std::vector<std::uint8_t> dxPerUnit;
    std::vector<std::uint16_t> glyphs;  // with ETO_GLYPH_INDEX: what is drawn, in place of the text
    // Recorded in the compatible graphics mode: the glyphs stand upright on the device whatever
    // the world transform turns, and only their places follow it.
    bool upright = false;
};

struct LaidOutText {
    TextRun run;
    std::optional<QPointF> nextPosition;  // logical; set when the text moves the current position
};

// origin: the reference point (or the current position) in output coordinates. Shaping is
// charged per cluster and per unit; out of budget, the clusters placed so far are laid out.
LaidOutText layOutText(const QString& text, const TextOptions& options, const DeviceContext& dc,
                       const QTransform& logicalToOutput, QPointF origin, FontCache& fonts,
                       PlayBudget& budget);
