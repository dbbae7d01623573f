#pragma once
// The full-screen projector: borderless, black, above every other window, pointer hidden.
// Image1 is on screen; Image2 is the never-shown buffer the next slide is loaded into.

#include <cstdint>

#include "platform/Form.h"

class TImage;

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
};

extern TfrmProjector* frmProjector;
