#pragma once
// The state of the device context that metafile records change: a plain value, copied by
// SaveDC and restored by RestoreDC, testable without painting.

#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <optional>

#include "pictures/GdiNames.h"
#include "pictures/metafile/GdiObject.h"

struct DeviceContext {
    // Modes and styles hold the values of the formats' names (pictures/GdiNames.h).
    int mapMode = MM_TEXT;
    QPointF windowOrg{0, 0}, windowExt{1, 1};
    QPointF viewportOrg{0, 0}, viewportExt{1, 1};
    QTransform world;

    LogPen pen;
    LogBrush brush;
    LogFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    int bkMode = OPAQUE;
    std::uint32_t textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int polyFillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    bool clockwiseArcs = false;
    double textCharExtra = 0;
    // Justification: extra space spread over the spaces of text without a spacing array.
    double breakExtra = 0;  // logical units, for the whole line
    int breakCount = 0;     // the spaces of the line
    // Windows metafiles: the picture's size in whole display pixels over its size on the output,
    // across and down. Text without spacing of its own is spaced by the font at that size.
    QPointF textSpacingScale{1, 1};

    QPointF position;                  // current position, logical units
    std::optional<QPainterPath> clip;  // output units; none = no clipping
    std::uint64_t clipId = 0;          // which clip: a new one at every change of it

    // Logical -> device units. pixelsPerMm: the reference device's resolution (fixed map modes,
    // and the shape of its pixels for the isotropic mode).
    QTransform pageTransform(QPointF pixelsPerMm) const;
    // A stretch mode the system does not know leaves the mode as it was.
    void setStretchMode(std::uint32_t mode) {
        if (mode >= BLACKONWHITE && mode <= HALFTONE) stretchMode = int(mode);
    }
};
