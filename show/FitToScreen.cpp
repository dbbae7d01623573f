/*
 * Works out how large a slide is drawn and where it sits, centred on the screen. The size
 * arithmetic needs no window, and both the show and the advance size query run it, so the two
 * agree for the same picture and screen. In the shrinking path the result travels through the
 * selector's FitHeight and FitWidth, which must be refreshed before the image is sized from them.
 */
#include "show/FitToScreen.h"

#include <cmath>
#include <limits>

#include "base/Exceptions.h"
#include "base/Screen.h"
#include "pictures/TPicture.h"
#include "platform/controls/TImage.h"
#include "selection/TfrmSelector.h"
#include "show/TfrmProjector.h"

std::int32_t roundHalfEven(double value) {
    // The default rounding mode rounds ties to even.
    const double rounded = std::nearbyint(value);
    // Negating the in-range test also catches NaN, for which both comparisons are false.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        raiseInvalidOp();
    return std::int32_t(rounded);
}

FittedSize fitToScreen(std::int32_t width, std::int32_t height, QSize screen) {
    FittedSize fit{width, height};
    // The ratio is formed with the floating-point unit's rules: x / 0 and 0 / 0 are errors.
    if (width == 0) {
        if (height == 0) raiseInvalidOp();
        raiseZeroDivide();
    }
    const double ratio = double(height) / double(width);
    if (height > screen.height()) {
        fit.height = screen.height();
        fit.width = roundHalfEven(double(screen.height()) / ratio);
    }
    // On a 1920x1080 screen, 4000x1200 has ratio 0.3: the height step gives 3600x1080, still too
    // wide, so this one gives 1920x576.
    if (fit.width > screen.width()) {
        fit.width = screen.width();
        fit.height = roundHalfEven(double(screen.width()) * ratio);
    }
    return fit;
}

// C++ integer division truncates toward zero: the odd pixel of margin or crop goes to the
// bottom and right.
void placeAtNaturalSize(TImage& image) {
    const TPicture& picture = *image.Picture();
    image.SetHeight(picture.Height());
    image.SetWidth(picture.Width());
    image.SetAutoSize(true);
    image.SetStretch(false);
    const QSize screen = screenSize();
    // A larger picture gets a negative offset: 1201 high on 1080 gives -60, cropping 60 rows above
    // and 61 below.
    image.SetTop((screen.height() - picture.Height()) / 2);
    image.SetLeft((screen.width() - picture.Width()) / 2);
}

void placeShrunkToScreen(TfrmSelector& selector, TImage& image) {
    image.SetStretch(true);
    image.SetAutoSize(false);
    // This measures the projector's Image1, whatever image was passed, so image must be that
    // control.
    selector.FitToScreen();
    image.SetHeight(selector.FitHeight);
    image.SetWidth(selector.FitWidth);
    const QSize screen = screenSize();
    image.SetTop((screen.height() - image.Height()) / 2);
    image.SetLeft((screen.width() - image.Width()) / 2);
}

QSize placedSize(const TPicture& picture, bool shrinkToScreen) {
    if (picture.Width() <= 0 || picture.Height() <= 0) return {};
    if (!shrinkToScreen) return {picture.Width(), picture.Height()};
    try {
        const FittedSize fit = fitToScreen(picture.Width(), picture.Height(), screenSize());
        return {fit.width, fit.height};
    } catch (const Exception&) {
        return {};  // the placement itself reports it, when the slide is shown
    }
}

void TfrmSelector::FitToScreen() {
    const TPicture& picture = *frmProjector->Image1->Picture();
    FitHeight = picture.Height();
    FitWidth = picture.Width();
    // If this raises, the fields keep the natural size stored above.
    const FittedSize fit = fitToScreen(FitWidth, FitHeight, screenSize());
    FitHeight = fit.height;
    FitWidth = fit.width;
}
