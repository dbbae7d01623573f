#pragma once
// The About box: name and version from the program file's own version block, and two links.

#include <string>

#include "platform/Form.h"

class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);
    ~TAboutBox() override;

    void FormCreate() override;
    // Shows the box modally; returns the modal result.
    int ShowModal();
};

extern TAboutBox* AboutBox;
