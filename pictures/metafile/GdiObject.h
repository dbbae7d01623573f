#pragma once
// The drawing objects a metafile creates and selects: pens, brushes, fonts and regions, as the
// records describe them (logical units; resolved to output units only when drawing).

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <optional>
#include <vector>

struct LogBrush {
    enum Style { Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6 };
    std::uint32_t style = Solid;
    QColor color = Qt::white;
    std::uint32_t hatch = 0;
    QImage pattern;           // pattern brushes
    bool monochrome = false;  // a 1-bit pattern takes the text and background colours
};

struct LogPen {
    enum Style {
        Solid = 0,
        Dash,
        Dot,
        DashDot,
        DashDotDot,
        Null,
        InsideFrame,
        UserStyle,
        Alternate
    };
    std::uint32_t style =
        Solid;         // low nibble: Style; 0x0F00 end cap; 0xF000 join; 0x10000 geometric
    double width = 0;  // logical units; 0 draws one device pixel
    QColor color = Qt::black;
    std::vector<double> dashes;  // user style, logical units
    // A wide pen may paint its lines with a hatch or a pattern bitmap instead of its colour.
    std::optional<LogBrush> brush;
    int kind() const { return int(style & 0xF); }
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
