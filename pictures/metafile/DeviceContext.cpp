#include "pictures/metafile/DeviceContext.h"

#include <cmath>

QTransform DeviceContext::pageTransform(QPointF pixelsPerMm) const {
    double sx = 1, sy = 1;
    // Millimetres per logical unit of the fixed modes; y grows upwards in all of them.
    const auto fixed = [&](double mmPerUnit) {
        sx = mmPerUnit * pixelsPerMm.x();
        sy = -mmPerUnit * pixelsPerMm.y();
    };
    switch (mapMode) {
        case LoMetric:
            fixed(0.1);
            break;
        case HiMetric:
            fixed(0.01);
            break;
        case LoEnglish:
            fixed(0.254);
            break;
        case HiEnglish:
            fixed(0.0254);
            break;
        case Twips:
            fixed(25.4 / 1440);
            break;
        case Isotropic:
        case Anisotropic: {
            sx = windowExt.x() != 0 ? viewportExt.x() / windowExt.x() : 1;
            sy = windowExt.y() != 0 ? viewportExt.y() / windowExt.y() : 1;
            if (mapMode == Isotropic) {
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        }
        default:
            break;
    }
    // device = (logical - windowOrg) * scale + viewportOrg
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx,
                      viewportOrg.y() - windowOrg.y() * sy);
}
