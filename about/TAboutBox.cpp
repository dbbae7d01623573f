#include "about/TAboutBox.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* owner) : TForm(owner) {
    if (owner) setWindowFlags(Qt::Dialog);
    setWindowTitle("About Pixane");
    setFixedSize(255, 211);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {}

int TAboutBox::ShowModal() { return 0; }
