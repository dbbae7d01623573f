// The show sequencer: starting a show, one step at each tick or key, the preload of the next
// entry into the hidden Image2, and the end of the list.
#include "platform/Exceptions.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TTimer.h"
#include "platform/graphics/TPicture.h"
#include "selection/TfrmSelector.h"
#include "show/Placement.h"
#include "show/SlidePath.h"
#include "show/TfrmProjector.h"

void TfrmSelector::btnShowClick() {
    SlideIndex = 0;
    LoadNextSlide();
    ShowNextSlide();
}

void TfrmSelector::ShowNextSlide() {
    ShowDone = false;
    TImage& image = *frmProjector->Image1;
    image.Picture()->Assign(frmProjector->Image2->Picture());
    if (SlideIndex == lbSelectedPics->Count()) {
        if (cbAutoRepeat->Checked())
            SlideIndex = 0;
        else
            ShowDone = true;
    }
    if (SlideLoaded) {
        if (cbShrinkToScreen->Checked())
            placeShrunkToScreen(*this, image);
        else
            placeAtNaturalSize(image);
        if (cbEnableTimer->Checked()) {
            Timer->SetInterval(seRunningTime->Value() * 1000);
            Timer->SetEnabled(true);
        } else {
            Timer->SetEnabled(false);
        }
    }
    // An invalid picture shows black and waits for a key, the first slide of a show included:
    // leaving the projector hidden then would make the click on Show do nothing at all.
    frmProjector->show();
    if (!ShowDone) LoadNextSlide();
}

void TfrmSelector::LoadNextSlide() {
    const std::string path = collapseDoubledDelimiters(lbSelectedPics->Item(SlideIndex));
    TPicture& buffer = *frmProjector->Image2->Picture();
    try {
        buffer.LoadFromFile(path);
        SlideLoaded = true;
    } catch (const EInvalidGraphic&) {
        SlideLoaded = false;
        buffer.Clear();
    }
    ++SlideIndex;
}

void TfrmSelector::TimerTimer() {
    if (ShowDone) {
        frmProjector->Image1->Picture()->Clear();
        frmProjector->Image2->Picture()->Clear();
        frmProjector->hide();
        Timer->SetEnabled(false);
        return;
    }
    Timer->SetEnabled(false);
    ShowNextSlide();
}
