#include "show/FitSize.h"

#include <cmath>
#include <limits>

#include "platform/Exceptions.h"

std::int32_t roundHalfEven(double value) {
    // The default rounding mode rounds ties to even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        RaiseInvalidOp();
    return std::int32_t(rounded);
}

FittedSize fitToScreen(std::int32_t width, std::int32_t height, QSize screen) {
    FittedSize fit{width, height};
    // The ratio is formed with the floating-point unit's rules: x / 0 and 0 / 0 are errors.
    if (width == 0) {
        if (height == 0) RaiseInvalidOp();
        RaiseZeroDivide();
    }
    const double ratio = double(height) / double(width);
    if (height > screen.height()) {
        fit.height = screen.height();
        fit.width = roundHalfEven(double(screen.height()) / ratio);
    }
    if (fit.width > screen.width()) {
        fit.width = screen.width();
        fit.height = roundHalfEven(double(screen.width()) * ratio);
    }
    return fit;
}
