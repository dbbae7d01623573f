#include "pictures/metafile/DeviceContext.h"

#include <algorithm>
#include <cmath>

QTransform DeviceContext::pageTransform(QPointF pixelsPerMm) const {
    double sx = 1, sy = 1;
    // Millimetres per logical unit of the fixed modes; y grows upwards in all of them.
    const auto fixed = [&](double mmPerUnit) {
        sx = mmPerUnit * pixelsPerMm.x();
        sy = -mmPerUnit * pixelsPerMm.y();
    };
    switch (mapMode) {
        case MM_LOMETRIC:
            fixed(0.1);
            break;
        case MM_HIMETRIC:
            fixed(0.01);
            break;
        case MM_LOENGLISH:
            fixed(0.254);
            break;
        case MM_HIENGLISH:
            fixed(0.0254);
            break;
        case MM_TWIPS:
            fixed(25.4 / 1440);
            break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC: {
            QPointF viewport = viewportExt;
            if (mapMode == MM_ISOTROPIC && windowExt.x() != 0 && windowExt.y() != 0 &&
                viewport.x() != 0 && viewport.y() != 0) {
                // A unit is as long on the device across as down, in millimetres: the axis
                // whose units come out longer has its viewport extent cut to match, to a whole
                // number of pixels as the system keeps extents.
                const double across = std::abs(viewport.x() / (pixelsPerMm.x() * windowExt.x()));
                const double down = std::abs(viewport.y() / (pixelsPerMm.y() * windowExt.y()));
                const auto cut = [](double extent, double ratio) {
                    return std::copysign(std::max(1.0, std::round(std::abs(extent) * ratio)),
                                         extent);
                };
                if (across > down)
                    viewport.setX(cut(viewport.x(), down / across));
                else
                    viewport.setY(cut(viewport.y(), across / down));
            }
            sx = windowExt.x() != 0 ? viewport.x() / windowExt.x() : 1;
            sy = windowExt.y() != 0 ? viewport.y() / windowExt.y() : 1;
            break;
        }
        default:
            break;
    }
    // device = (logical - windowOrg) * scale + viewportOrg
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx,
                      viewportOrg.y() - windowOrg.y() * sy);
}
