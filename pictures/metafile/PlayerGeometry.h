#pragma once
// The bounds and measures the player's drawing, clipping, bitmap and text code share.

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cmath>

namespace playerGeometry {

inline constexpr double kUniverse = 1e6;  // output coordinates beyond this are never drawn

// Within the drawable range; unlike QRectF::contains, true for lines (rectangles of no width).
inline bool inUniverse(const QRectF& r) {
    return r.left() >= -kUniverse && r.right() <= kUniverse && r.top() >= -kUniverse &&
           r.bottom() <= kUniverse;
}
inline bool inUniverse(QPointF p) { return inUniverse(QRectF(p, p)); }

inline double axisScale(const QTransform& t, QPointF axis) {
    const QPointF v = t.map(axis) - t.map(QPointF(0, 0));
    return std::hypot(v.x(), v.y());
}

inline bool finiteRect(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

}  // namespace playerGeometry
