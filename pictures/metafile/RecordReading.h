#pragma once
// Reading helpers shared by the two record readers: points, rectangles and colours, each count
// checked against what is left of the record before anything is allocated.

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <span>

#include "pictures/LeReader.h"
#include "pictures/metafile/GdiObject.h"

// Whether size bytes at offset lie inside the record (offsets and sizes as the record gives them).
inline bool liesWithin(std::span<const std::uint8_t> record, std::uint64_t offset,
                       std::uint64_t size) {
    return offset <= record.size() && size <= record.size() - offset;
}

inline QColor readColorRef(LeReader& in) {
    const std::uint8_t r = in.u8(), g = in.u8(), b = in.u8();
    in.u8();
    return QColor(r, g, b);
}

// count points of two 32-bit or two 16-bit coordinates; fails the reader when they do not fit.
inline QPolygonF readPoints(LeReader& in, std::uint64_t count, bool wide) {
    const std::uint64_t each = wide ? 8 : 4;
    if (count > in.remaining() / each) {
        in.fail();
        return {};
    }
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const double x = wide ? in.s32() : in.s16();
        const double y = wide ? in.s32() : in.s16();
        points << QPointF(x, y);
    }
    return points;
}

// Edges left, top, right, bottom.
inline QRectF readRect32(LeReader& in) {
    const double l = in.s32(), t = in.s32(), r = in.s32(), b = in.s32();
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// The logical pen, brush and font as both forms store them: the same fields, 32 bits wide in
// enhanced files and 16 in Windows metafiles. One step from the record's fields to the object,
// for both readers; the font's face name, which the forms encode differently, follows.
inline std::int32_t readField(LeReader& in, bool wide) { return wide ? in.s32() : in.s16(); }

inline GdiObject readPenObject(LeReader& in, bool wide) {
    GdiObject o;
    o.kind = GdiObject::Pen;
    o.pen.style = std::uint32_t(wide ? in.u32() : in.u16());
    o.pen.width = readField(in, wide);
    readField(in, wide);  // the height of the width point
    o.pen.color = readColorRef(in);
    return o;
}

// Styles other than solid, hollow and hatched need a bitmap the logical brush does not carry.
inline GdiObject readBrushObject(LeReader& in, bool wide) {
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = std::uint32_t(wide ? in.u32() : in.u16());
    o.brush.color = readColorRef(in);
    o.brush.hatch = std::uint32_t(wide ? in.u32() : in.u16());
    if (o.brush.style != BS_SOLID && o.brush.style != BS_NULL && o.brush.style != BS_HATCHED)
        o.brush.style = BS_SOLID;
    return o;
}

// Up to and including the 4 bytes before the face name.
inline GdiObject readFontObject(LeReader& in, bool wide) {
    GdiObject o;
    o.kind = GdiObject::Font;
    LogFont& f = o.font;
    f.height = readField(in, wide);
    f.width = readField(in, wide);
    f.escapement = readField(in, wide);
    readField(in, wide);  // orientation
    f.weight = readField(in, wide);
    f.italic = in.u8();
    f.underline = in.u8();
    f.strikeOut = in.u8();
    f.charSet = in.u8();
    in.skip(2);  // output and clipping precision
    f.quality = in.u8();
    in.skip(1);  // pitch and family
    return o;
}
