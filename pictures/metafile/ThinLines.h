#pragma once
// The pixels the system lights for a line one pixel wide: stepped along the longer axis from the
// first point, the other axis rounded to the nearest pixel, and the last point left undrawn, so
// that the lines of a figure meet without lighting their shared point twice.

#include <QPoint>
#include <QRect>
#include <vector>

// Appends the runs of pixels of the line from a to b that fall inside bounds (inclusive).
// Horizontal runs for lines that run mostly across, vertical runs for lines that run mostly down.
void appendThinLine(QPoint a, QPoint b, const QRect& bounds, std::vector<QRect>& runs);
