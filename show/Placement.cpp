/*
 * Sizes and centres a slide on the screen, at natural size or shrunk to fit. The shrunk placement
 * gets its size through the selector's FitHeight and FitWidth, which FitToScreen fills from the
 * projector's Image1 just before they are used. placedSize predicts the resulting size without
 * moving a control.
 */
#include "show/Placement.h"

#include "platform/Exceptions.h"
#include "platform/Screen.h"
#include "platform/controls/TImage.h"
#include "pictures/TPicture.h"
#include "selection/TfrmSelector.h"
#include "show/FitSize.h"
#include "show/TfrmProjector.h"

// C++ integer division truncates toward zero: the odd pixel of margin or crop goes to the
// bottom and right.
void placeAtNaturalSize(TImage& image) {
    const TPicture& picture = *image.Picture();
    image.SetHeight(picture.Height());
    image.SetWidth(picture.Width());
    image.SetAutoSize(true);
    image.SetStretch(false);
    const QSize screen = ScreenSize();
    // A picture larger than the screen gets a negative offset and is cropped on both sides: 1000
    // high on a 768 screen gives -116.
    image.SetTop((screen.height() - picture.Height()) / 2);
    image.SetLeft((screen.width() - picture.Width()) / 2);
}

void placeShrunkToScreen(TfrmSelector& selector, TImage& image) {
    image.SetStretch(true);
    image.SetAutoSize(false);
    selector.FitToScreen();
    image.SetHeight(selector.FitHeight);
    image.SetWidth(selector.FitWidth);
    const QSize screen = ScreenSize();
    image.SetTop((screen.height() - image.Height()) / 2);
    image.SetLeft((screen.width() - image.Width()) / 2);
}

QSize placedSize(const TPicture& picture, bool shrinkToScreen) {
    // Turns an empty picture away before any ratio is formed, so a zero width does not depend on
    // the catch below.
    if (picture.Width() <= 0 || picture.Height() <= 0) return {};
    if (!shrinkToScreen) return {picture.Width(), picture.Height()};
    try {
        const FittedSize fit = fitToScreen(picture.Width(), picture.Height(), ScreenSize());
        return {fit.width, fit.height};
    } catch (const Exception&) {
        return {};  // the placement itself reports it, when the slide is shown
    }
}

void TfrmSelector::FitToScreen() {
    const TPicture& picture = *frmProjector->Image1->Picture();
    FitHeight = picture.Height();
    FitWidth = picture.Width();
    const FittedSize fit = fitToScreen(FitWidth, FitHeight, ScreenSize());
    FitHeight = fit.height;
    FitWidth = fit.width;
}
