#include "pictures/metafile/VisibleGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 0.25;  // output pixels between a curve and its segments
constexpr int kMaxDepth = 24;        // halvings of one curve: far below a pixel at 2^32

// Borders count as touching, so the flat bounds of a horizontal or vertical piece still register.
bool touches(double minX, double minY, double maxX, double maxY, const QRectF& r) {
    return maxX >= r.left() && minX <= r.right() && maxY >= r.top() && minY <= r.bottom();
}

struct Cubic {
    QPointF a, b, c, d;
    int depth;
};

// Appends the curve's points after a, charging each segment.
bool flattenCubic(const Cubic& whole, const QRectF& guard, QPolygonF& out, PlayBudget& budget) {
    // Recursion on an explicit stack: the later half of a split is pushed first, so the earlier
    // half is popped first and the points come out in path order.
    std::vector<Cubic> stack{whole};
    std::int64_t pending = 0;
    while (!stack.empty()) {
        const Cubic q = stack.back();
        stack.pop_back();
        const double minX = std::min({q.a.x(), q.b.x(), q.c.x(), q.d.x()});
        const double maxX = std::max({q.a.x(), q.b.x(), q.c.x(), q.d.x()});
        const double minY = std::min({q.a.y(), q.b.y(), q.c.y(), q.d.y()});
        const double maxY = std::max({q.a.y(), q.b.y(), q.c.y(), q.d.y()});
        const QPointF d1 = q.a - 2 * q.b + q.c, d2 = q.b - 2 * q.c + q.d;
        // An upper bound on the distance between curve and chord, from the second differences of
        // the control points; each halving cuts it to at most a quarter. For (0,0) (0,4) (4,4)
        // (4,0) it is 4.24, for a half 1.06, for an outer quarter 0.27 and for an outer eighth
        // 0.07, which is within the tolerance.
        const double bend = 0.75 * std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
        if (bend <= kTolerance || q.depth >= kMaxDepth || !touches(minX, minY, maxX, maxY, guard)) {
            // Just the end point is added: the piece's start is already the last point of out.
            out << q.d;
            // Charging in batches keeps the budget calls few, yet a runaway curve is stopped at
            // the next full 1024 points; the rest is charged after the loop.
            if (++pending == 1024) {
                if (!budget.charge(pending * PlayBudget::kCurveSegment)) return false;
                pending = 0;
            }
            continue;
        }
        const QPointF ab = (q.a + q.b) / 2, bc = (q.b + q.c) / 2, cd = (q.c + q.d) / 2;
        const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, mid = (abc + bcd) / 2;
        stack.push_back({mid, bcd, cd, q.d, q.depth + 1});
        stack.push_back({q.a, ab, abc, mid, q.depth + 1});
    }
    return budget.charge(pending * PlayBudget::kCurveSegment);
}

// One side of the box: inside(p) and where the segment p-q crosses it.
template <typename Inside, typename Cross>
QPolygonF clipSide(const QPolygonF& in, Inside inside, Cross cross) {
    QPolygonF out;
    if (in.isEmpty()) return out;
    out.reserve(in.size() + 4);
    // Starting from the last point makes the closing edge the first one tested, so the polygon is
    // clipped as closed without repeating its first point.
    QPointF prev = in.back();
    bool prevIn = inside(prev);
    for (const QPointF& p : in) {
        const bool pIn = inside(p);
        if (pIn != prevIn) out << cross(prev, p);
        if (pIn) out << p;
        prev = p;
        prevIn = pIn;
    }
    return out;
}

// The division needs p.x and q.x to differ, which holds because clipSide asks for a crossing just
// when one end is inside and the other is not. The new point gets x itself, free of rounding, so
// it lies exactly on the side.
QPointF atX(QPointF p, QPointF q, double x) {
    return QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
}
QPointF atY(QPointF p, QPointF q, double y) {
    return QPointF(p.x() + (q.x() - p.x()) * (y - p.y()) / (q.y() - p.y()), y);
}

// Each pass clips the previous pass's result to one more side. A concave figure cut into several
// parts stays one polygon, its parts joined by edges along the border that enclose no area.
QPolygonF clipPolygon(const QPolygonF& polygon, const QRectF& r) {
    const double l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    QPolygonF p = clipSide(
        polygon, [&](QPointF q) { return q.x() >= l; },
        [&](QPointF a, QPointF c) { return atX(a, c, l); });
    p = clipSide(
        p, [&](QPointF q) { return q.x() <= rt; },
        [&](QPointF a, QPointF c) { return atX(a, c, rt); });
    p = clipSide(
        p, [&](QPointF q) { return q.y() >= t; },
        [&](QPointF a, QPointF c) { return atY(a, c, t); });
    return clipSide(
        p, [&](QPointF q) { return q.y() <= b; },
        [&](QPointF a, QPointF c) { return atY(a, c, b); });
}

// Liang-Barsky: the part of p-q within r, if any.
bool clipSegment(QPointF& p, QPointF& q, const QRectF& r) {
    // t0 and t1 bound the visible part as fractions of p-q. For (-10,5) to (30,5) in a box from 0
    // to 20 both ways, the left side gives t0 = 10/40 = 0.25 and the right t1 = 30/40 = 0.75,
    // leaving x from 0 to 20.
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double pk[] = {-dx, dx, -dy, dy};
    const double qk[] = {p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: the segment is wholly on one side of it, and dividing by zero is
        // avoided.
        if (pk[i] == 0) {
            if (qk[i] < 0) return false;
            continue;
        }
        const double t = qk[i] / pk[i];
        if (pk[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both ends are computed from the old start, which the next line overwrites.
    const QPointF from = p;
    p = from + QPointF(dx, dy) * t0;
    q = from + QPointF(dx, dy) * t1;
    return true;
}

}  // namespace

std::optional<Figures> flattenVisible(const QPainterPath& path, const QRectF& guard,
                                      PlayBudget& budget) {
    Figures figures;
    const int n = path.elementCount();
    if (!budget.charge(std::int64_t(n) * PlayBudget::kCurveSegment)) return std::nullopt;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || figures.empty()) {
            figures.push_back({});
            figures.back().points << QPointF(e.x, e.y);
            if (e.isMoveTo()) continue;
        }
        QPolygonF& out = figures.back().points;
        // A curve takes three path elements, two control points and the end, so two more are
        // consumed here.
        if (e.isCurveTo() && i + 2 < n) {
            const QPointF a = out.back();
            const QPainterPath::Element c = path.elementAt(i + 1), d = path.elementAt(i + 2);
            if (!flattenCubic({a, QPointF(e.x, e.y), QPointF(c.x, c.y), QPointF(d.x, d.y), 0},
                              guard, out, budget))
                return std::nullopt;
            i += 2;
        } else {
            out << QPointF(e.x, e.y);
        }
    }
    for (Figure& f : figures) f.closed = f.points.size() > 2 && f.points.front() == f.points.back();
    return figures;
}

QPainterPath clipFill(const Figures& figures, const QRectF& box, Qt::FillRule rule) {
    QPainterPath out;
    out.setFillRule(rule);
    for (const Figure& f : figures) {
        const QPolygonF clipped = clipPolygon(f.points, box);
        // Fewer than three points enclose no area.
        if (clipped.size() < 3) continue;
        out.addPolygon(clipped);
        out.closeSubpath();
    }
    return out;
}

QPainterPath clipStroke(const Figures& figures, const QRectF& box) {
    QPainterPath out;
    for (const Figure& f : figures) {
        bool open = false;  // the last piece ended where the next segment starts
        for (qsizetype i = 1; i < f.points.size(); ++i) {
            QPointF p = f.points[i - 1], q = f.points[i];
            // Segments wholly inside skip the clipping arithmetic, so their ends stay unrounded
            // and the comparison with the original points can join them into one line.
            const bool whole = box.contains(p) && box.contains(q);
            if (!whole && !clipSegment(p, q, box)) {
                open = false;
                continue;
            }
            if (!open || p != f.points[i - 1]) out.moveTo(p);
            out.lineTo(q);
            open = q == f.points[i];
        }
    }
    return out;
}

namespace {

// The visible rows a raster is measured over: from top (a whole row), rows of them, width
// pixels across.
struct VisibleRows {
    double top;
    int rows;
    double width;
};

// An edge (or, for a wide stroke, its join) over the visible rows it covers, with the pixels it
// passes in each of them: a shallow edge passes many in one row.
struct Span {
    double from, to, cellsPerRow;
    int edges;
};

// Each edge of the figures, and each join of a wide stroke, as the span of rows it covers.
template <typename Visit>
void forEachSpan(const Figures& figures, const VisibleRows& v, double reach, bool stroke,
                 Visit&& visit) {
    const bool wide = stroke && reach > 0.5;
    const auto cover = [&](QPointF p, QPointF q, double grow, int edges) {
        if (p.y() > q.y()) std::swap(p, q);
        const double y0 = std::max(p.y() - grow, v.top),
                     y1 = std::min(q.y() + grow, v.top + v.rows);
        if (y1 <= y0) return;
        const double from = std::floor(y0 - v.top), to = std::ceil(y1 - v.top);
        // The part of the edge within those rows, across.
        const double dy = q.y() - p.y();
        const double across = dy > 0 ? std::abs(q.x() - p.x()) * std::min(1.0, (y1 - y0) / dy) : 0;
        visit(Span{from, to, std::max(1.0, std::min(across, v.width) / (to - from)), edges});
    };
    for (const Figure& f : figures) {
        const qsizetype n = f.points.size();
        const qsizetype edges = stroke ? n - 1 : n;  // a fill closes every figure
        for (qsizetype i = 0; i < edges; ++i) {
            const QPointF p = f.points[i], q = f.points[(i + 1) % n];
            cover(p, q, reach, wide ? 2 : 1);
            if (wide) cover(q, q, reach, 2);  // the join or cap
        }
    }
}

// The crossings and the smoothing row by row: the edges over each row, and its smoothed cells.
void measureRows(const Figures& figures, const VisibleRows& v, double reach, bool stroke,
                 RasterCost& cost) {
    const int rows = v.rows;
    std::vector<std::int64_t> starts(std::size_t(rows) + 1, 0);
    std::vector<double> cellStarts(std::size_t(rows) + 1, 0);
    forEachSpan(figures, v, reach, stroke, [&](const Span& s) {
        starts[std::size_t(s.from)] += s.edges;
        starts[std::size_t(s.to)] -= s.edges;
        cellStarts[std::size_t(s.from)] += s.edges * s.cellsPerRow;
        cellStarts[std::size_t(s.to)] -= s.edges * s.cellsPerRow;
    });
    cost.crossingsSquared = 0;
    double crossing = 0, inRow = 0, smoothing = 0;
    for (int r = 0; r < rows; ++r) {
        crossing += double(starts[std::size_t(r)]);
        inRow += cellStarts[std::size_t(r)];
        cost.crossingsSquared += std::int64_t(crossing * crossing);
        // Each smoothed cell is sorted into its row's list, which holds a cell per pixel.
        smoothing += inRow * std::min(inRow, v.width);
    }
    cost.smoothing = std::int64_t(std::min(smoothing, 1e15));
}

}  // namespace

RasterCost measureRaster(const Figures& figures, const QRectF& visible, double reach, bool stroke) {
    RasterCost cost;
    const double top = std::floor(visible.top());
    const int rows = int(std::clamp(std::ceil(visible.bottom()) - top, 0.0, 65536.0));
    if (rows == 0) return cost;
    const VisibleRows v{top, rows, std::max(1.0, visible.width())};
    std::int64_t edges = 0;
    double cells = 0;
    forEachSpan(figures, v, reach, stroke, [&](const Span& s) {
        edges += s.edges;
        cost.edgeRows += s.edges * std::int64_t(s.to - s.from);
        cells += s.edges * (s.to - s.from) * s.cellsPerRow;
    });
    // No row is crossed by more than all the edges: when that bound is small, it will do.
    cost.crossingsSquared = cost.edgeRows * edges;
    cost.smoothing = std::int64_t(std::min(cells * std::min(cells, v.width), 1e15));
    if (edges < 64) return cost;
    measureRows(figures, v, reach, stroke, cost);
    return cost;
}
