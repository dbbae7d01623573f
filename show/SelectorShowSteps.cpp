// The show's steps, methods of TfrmSelector (the selection window owns the show's state):
// btnShowClick starts a show, ShowNextSlide is one step at each tick or key, LoadNextSlide the
// preload of the next entry into the hidden Image2, TimerTimer the tick and the end of the list.
#include <exception>

#include "base/Exceptions.h"
#include "pictures/TPicture.h"
#include "platform/Application.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TTimer.h"
#include "selection/TfrmSelector.h"
#include "show/FitToScreen.h"
#include "show/SlidePath.h"
#include "show/TfrmProjector.h"

namespace {
// Places the slide on the screen; the failure, if any, is handed back to be reported.
std::exception_ptr placeSlide(TfrmSelector& selector, TImage& image) {
    try {
        if (selector.cbShrinkToScreen->Checked())
            placeShrunkToScreen(selector, image);
        else
            placeAtNaturalSize(image);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
}  // namespace

void TfrmSelector::btnShowClick() {
    SlideIndex = 0;
    LoadNextSlide();
    ShowNextSlide();
}

void TfrmSelector::ShowNextSlide() {
    ShowDone = false;
    TImage& image = *frmProjector->Image1;
    image.Picture()->Assign(frmProjector->Image2->Picture());
    frmProjector->nameShownSlide();
    if (SlideIndex == lbSelectedPics->Count()) {
        if (cbAutoRepeat->Checked())
            SlideIndex = 0;
        else
            ShowDone = true;
    }
    if (const std::exception_ptr failure = SlideLoaded ? placeSlide(*this, image) : nullptr) {
        // A slide that cannot be placed (nothing to shrink) is reported once and then passed
        // over as an invalid picture, black, so that the show moves on instead of failing again
        // at every key; Image2 goes too, as after the last entry it would be shown again.
        SlideLoaded = false;
        image.Picture()->Clear();
        frmProjector->Image2->Picture()->Clear();
        Application->HandleException(failure);
    }
    if (SlideLoaded) {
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
    // The slide is seen before the next file is read: a slide whose work is still with the
    // worker is painted as it arrives instead, and the window keeps what it shows meanwhile.
    frmProjector->repaint();
    if (!ShowDone) LoadNextSlide();
}

void TfrmSelector::LoadNextSlide() {
    const std::string path = collapseDoubledDelimiters(lbSelectedPics->Item(SlideIndex));
    TPicture& buffer = *frmProjector->Image2->Picture();
    frmProjector->nameLoadedSlide(path);
    std::exception_ptr failure;
    // What the buffer held is on screen now, or was passed over; either way it is not shown
    // from here again, and every way out of the load below replaces or clears it. Let go of it
    // first, so that its file and pixels are not held while the next file is read.
    buffer.Clear();
    try {
        buffer.LoadFromFile(path);
        SlideLoaded = true;
        // The first draw's work (a JPEG's decode, say) starts now, off this thread.
        buffer.prepare(placedSize(buffer, cbShrinkToScreen->Checked()));
    } catch (const EInvalidGraphic&) {
        SlideLoaded = false;
        buffer.Clear();
    } catch (...) {
        // Reported once, then passed over as an invalid picture: tried again at every step, one
        // unreadable file would hold the show there and put up one more box at every tick.
        failure = std::current_exception();
        SlideLoaded = false;
        buffer.Clear();
    }
    ++SlideIndex;
    if (failure) Application->HandleException(failure);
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
