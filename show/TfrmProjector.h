#pragma once
// The full-screen projector: borderless, black, above every other window, pointer hidden.
// Image1 is on screen; Image2 is the never-shown buffer the next slide is loaded into.

#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/Form.h"

class TImage;
class TTimer;
class QKeyEvent;

class TfrmProjector : public TForm {
    Q_OBJECT
public:
    TfrmProjector();
    ~TfrmProjector() override;

    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;

    void FormCreate() override;
    // key: the virtual-key code (27 Esc, 32 Space, 39 Right arrow); modifiers are not looked at.
    void FormKeyDown(std::uint16_t key);

    // Showing covers the primary screen in the full-screen state, takes the keyboard and keeps
    // the screen awake; hiding lets the screen saver be and gives the keyboard back to the main
    // window.
    void setVisible(bool visible) override;

    // What a screen reader reads as the picture: the file name of the slide loaded into Image2,
    // which Image1 takes over with the picture when the slide is shown.
    void nameLoadedSlide(const std::string& path);
    void nameShownSlide();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void holdTimerForSlide();

    QPointer<TTimer> heldTimer_;  // the slide timer whose tick waits for the slide on screen
};

extern TfrmProjector* frmProjector;
