#pragma once
// The drawing objects a metafile creates and selects: pens, brushes, fonts and regions, as the
// records describe them (logical units; resolved to output units only when drawing).

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pictures/GdiNames.h"
#include "pictures/metafile/PlayBudget.h"

struct LogBrush {
    std::uint32_t style = BS_SOLID;
    QColor color = Qt::white;
    std::uint32_t hatch = HS_HORIZONTAL;
    QImage pattern;           // pattern brushes, unless too large to keep (below)
    bool monochrome = false;  // a 1-bit pattern takes the text and background colours
    // A pattern of more than kMaxHeldPatternPixels is not kept decoded for the whole playback
    // (a file of a few hundred bytes can make several of 64 MB): only the way to decode it
    // where it is used.
    using Decode = std::function<QImage(PlayBudget&)>;
    std::shared_ptr<const Decode> largePattern;
};

inline constexpr std::int64_t kMaxHeldPatternPixels = 512 * 512;
// A brush tiles its pattern: one larger than a screen shows no more than a part of itself, and
// one of this size is already 16 MB. Larger ones draw as patterns that cannot be read do.
inline constexpr std::int64_t kMaxPatternPixels = 2048 * 2048;

// The pattern as decoded, or null when it is larger than a pattern may be.
inline QImage withinPatternSize(QImage pattern) {
    if (std::int64_t(pattern.width()) * pattern.height() > kMaxPatternPixels) return QImage();
    return pattern;
}

// The brush's pattern, of the pixels its header claims: decoded now, or, when large, decode
// kept in its place; none when larger than a pattern may be.
inline void holdPattern(LogBrush& brush, std::int64_t pixels, LogBrush::Decode decode,
                        PlayBudget& budget) {
    if (pixels <= kMaxHeldPatternPixels)
        brush.pattern = withinPatternSize(decode(budget));
    else if (pixels <= kMaxPatternPixels)
        brush.largePattern = std::make_shared<const LogBrush::Decode>(std::move(decode));
}

struct LogPen {
    std::uint32_t style = PS_SOLID;  // PenStyle: line style, end cap, join and type
    double width = 0;                // logical units; 0 draws one device pixel
    QColor color = Qt::black;
    std::vector<double> dashes;  // user style, logical units
    // A wide pen may paint its lines with a hatch or a pattern bitmap instead of its colour.
    std::optional<LogBrush> brush;
    std::uint32_t kind() const { return style & PS_STYLE_MASK; }
};

struct LogFont {
    double height = 0;  // logical units: negative = character height, positive = cell height
    double width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charSet = 0;
    int quality = 0;  // output quality: 3 never smoothed
    QString face;
};

struct GdiObject {
    enum Kind { Empty, Pen, Brush, Font, Region, Palette };
    Kind kind = Empty;
    LogPen pen;
    LogBrush brush;
    LogFont font;
    std::vector<QRectF> region;  // enhanced: device units; Windows metafiles: logical units
};
