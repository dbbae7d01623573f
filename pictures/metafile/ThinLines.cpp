#include "pictures/metafile/ThinLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// How far along the shorter axis the line has gone after `step` pixels on the longer one. A point
// half-way between two pixels goes to the one further from the start on some of the eight
// directions and the nearer one on the others, as the system's stepping decides its ties.
std::int64_t minorOffset(std::int64_t step, std::int64_t major, std::int64_t minor, bool tiesAway) {
    return (2 * step * minor + major - (tiesAway ? 0 : 1)) / (2 * major);
}

}  // namespace

void appendThinLine(QPoint a, QPoint b, const QRect& bounds, std::vector<QRect>& runs) {
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    if (dx == 0 && dy == 0) return;
    const bool acrossMostly = std::abs(dx) > std::abs(dy);
    const std::int64_t major = acrossMostly ? std::abs(dx) : std::abs(dy);
    const std::int64_t minor = acrossMostly ? std::abs(dy) : std::abs(dx);
    const int majorSign = (acrossMostly ? dx : dy) > 0 ? 1 : -1;
    const int minorSign = (acrossMostly ? dy : dx) > 0 ? 1 : -1;
    // Ties go away from the start on lines going up while mostly across, and on lines going left
    // while mostly down.
    const bool tiesAway = acrossMostly ? dy < 0 : dx < 0;
    const std::int64_t majorStart = acrossMostly ? a.x() : a.y();
    const std::int64_t minorStart = acrossMostly ? a.y() : a.x();
    const std::int64_t majorLo = acrossMostly ? bounds.left() : bounds.top();
    const std::int64_t majorHi = acrossMostly ? bounds.right() : bounds.bottom();
    const std::int64_t minorLo = acrossMostly ? bounds.top() : bounds.left();
    const std::int64_t minorHi = acrossMostly ? bounds.bottom() : bounds.right();

    // Only the steps whose pixels can lie inside bounds are walked.
    const auto stepsTo = [&](std::int64_t start, std::int64_t sign, std::int64_t lo,
                             std::int64_t hi, double perStep, std::int64_t& first,
                             std::int64_t& last) {
        double s0 = (double(lo) - double(start)) * sign / perStep;
        double s1 = (double(hi) - double(start)) * sign / perStep;
        if (s0 > s1) std::swap(s0, s1);
        first = std::max(first, std::int64_t(std::floor(std::max(s0, -1.0))) - 2);
        last = std::min(last, std::int64_t(std::ceil(std::min(s1, double(major)))) + 2);
    };
    std::int64_t first = 0, last = major - 1;
    stepsTo(majorStart, majorSign, majorLo, majorHi, 1.0, first, last);
    if (minor != 0)
        stepsTo(minorStart, minorSign, minorLo, minorHi, double(minor) / double(major), first,
                last);
    else if (minorStart < minorLo || minorStart > minorHi)
        return;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major - 1);

    QRect run;
    bool open = false;
    std::int64_t runMinor = 0;
    for (std::int64_t step = first; step <= last; ++step) {
        const std::int64_t along = majorStart + majorSign * step;
        const std::int64_t across = minorStart + minorSign * minorOffset(step, major, minor, tiesAway);
        if (along < majorLo || along > majorHi || across < minorLo || across > minorHi) continue;
        const int x = int(acrossMostly ? along : across), y = int(acrossMostly ? across : along);
        if (open && across == runMinor &&
            (acrossMostly ? (x == run.left() - 1 || x == run.right() + 1)
                          : (y == run.top() - 1 || y == run.bottom() + 1))) {
            run |= QRect(x, y, 1, 1);
            continue;
        }
        if (open) runs.push_back(run);
        run = QRect(x, y, 1, 1);
        runMinor = across;
        open = true;
    }
    if (open) runs.push_back(run);
}
