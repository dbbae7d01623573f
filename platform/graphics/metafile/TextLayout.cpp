/*
 * Places a text run in output coordinates. The mapping gives the font its scale and the baseline
 * its angle on screen; the advances then give the width, which the alignment needs to shift the
 * reference point to the start of the baseline. The next position and the background box are
 * derived from that start, so they have to come after it.
 */
#include "platform/graphics/metafile/TextLayout.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/graphics/metafile/TextFont.h"

namespace {

// Length in output units of one logical unit along an axis; subtracting the mapped origin takes
// out the translation.
double axisScale(const QTransform& t, QPointF axis) {
    const QPointF v = t.map(axis) - t.map(QPointF(0, 0));
    return std::hypot(v.x(), v.y());
}

}  // namespace

LaidOutText LayOutText(const QString& text, const TextOptions& options, const DeviceContext& dc,
                       const QTransform& t, QPointF origin) {
    LaidOutText out;
    TextRun& run = out.run;
    const double xScale = axisScale(t, {1, 0}), yScale = axisScale(t, {0, 1});
    run.text = OutputText(text, dc.font);
    run.font = OutputFont(dc.font, yScale, xScale);
    run.color = dc.textColor;
    // The escapement turns the baseline from the logical x axis towards the logical -y axis
    // (up on a default page), so a page whose y axis points up turns it the other way on screen.
    const double escapement = dc.font.escapement / 10.0 * M_PI / 180;
    const QPointF baseline =
        t.map(QPointF(std::cos(escapement), -std::sin(escapement))) - t.map(QPointF(0, 0));
    // Output y grows downwards, so it is negated to count the angle anticlockwise on screen. An
    // escapement of 900 under an identity mapping gives the baseline (0, -1), and atan2(1, 0) is
    // 90 degrees.
    run.angle = std::atan2(-baseline.y(), baseline.x()) * 180 / M_PI;
    if (run.angle < 0) run.angle += 360;

    const QFontMetricsF metrics(run.font);
    double width = 0;
    if (!options.dx.empty()) {
        // Of each dx/dy pair the first value alone is used. The loop below stops at one advance
        // per character, however long the array is.
        const std::size_t step = (options.flags & 0x2000) ? 2 : 1;
        for (std::size_t i = 0;
             i < options.dx.size() && run.advances.size() < std::size_t(text.size()); i += step)
            run.advances.push_back(options.dx[i] * xScale);
        for (double a : run.advances) width += a;
    } else if (dc.textCharExtra != 0) {
        // The extra spacing goes after every character, the last one too.
        for (const QChar c : run.text) {
            run.advances.push_back(metrics.horizontalAdvance(c) + dc.textCharExtra * xScale);
            width += run.advances.back();
        }
    } else {
        width = metrics.horizontalAdvance(run.text);
    }
    double dxAlign = 0, dyAlign = 0;
    switch (dc.textAlign & DeviceContext::HorizontalMask) {
        case DeviceContext::Right:
            dxAlign = -width;
            break;
        case DeviceContext::Center:
            dxAlign = -width / 2;
            break;
        default:
            break;
    }
    switch (dc.textAlign & DeviceContext::VerticalMask) {
        case DeviceContext::Baseline:
            break;
        case DeviceContext::Bottom:
            dyAlign = -metrics.descent();
            break;
        default:
            // The reference point is the top of the cell, so the baseline lies one ascent below
            // it.
            dyAlign = metrics.ascent();
            break;
    }
    const double a = run.angle * M_PI / 180;
    // Unit vectors along the baseline and at right angles to it, (1, 0) and (0, 1) for unturned
    // text; shifts made with them turn with the text.
    const QPointF along(std::cos(a), -std::sin(a)), down(std::sin(a), std::cos(a));
    run.origin = origin + along * dxAlign + down * dyAlign;
    if ((dc.textAlign & DeviceContext::UpdateCp) && std::abs(xScale) > 0) {
        // Takes the vertical shift out again, so that the new position stays on the reference line
        // and not on the baseline.
        const QPointF end = run.origin + along * width;
        out.nextPosition = t.inverted().map(end - down * dyAlign);
    }

    // A box given by the record takes the place of the one sized to the text, even in opaque mode.
    const bool opaqueBox = (options.flags & 2) && options.box;
    if (opaqueBox) {
        run.background = t.map(QPolygonF(options.box->normalized()));
        run.backgroundColor = dc.bkColor;
    } else if (dc.bkMode == DeviceContext::Opaque && !text.isEmpty()) {
        const QPointF top = run.origin - down * metrics.ascent();
        run.background =
            QPolygonF({top, top + along * width, top + along * width + down * metrics.height(),
                       top + down * metrics.height()});
        run.backgroundColor = dc.bkColor;
    }
    return out;
}
