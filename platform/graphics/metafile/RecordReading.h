#pragma once
// Reading helpers shared by the two record readers: points, rectangles and colours, each count
// checked against what is left of the record before anything is allocated.

#include <QColor>
#include <QPolygonF>
#include <QRectF>

#include "platform/graphics/metafile/LeReader.h"

enum class PlayResult { Finished, Malformed, OverBudget };

inline QColor ReadColorRef(LeReader& in) {
    const std::uint8_t r = in.u8(), g = in.u8(), b = in.u8();
    in.u8();
    return QColor(r, g, b);
}

// count points of two 32-bit or two 16-bit coordinates; fails the reader when they do not fit.
inline QPolygonF ReadPoints(LeReader& in, std::uint64_t count, bool wide) {
    const std::uint64_t each = wide ? 8 : 4;
    if (count > in.remaining() / each) {
        in.skip(in.remaining() + 1);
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
inline QRectF ReadRect32(LeReader& in) {
    const double l = in.s32(), t = in.s32(), r = in.s32(), b = in.s32();
    return QRectF(QPointF(l, t), QPointF(r, b));
}
