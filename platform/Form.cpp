#include "platform/Form.h"

#include <QCloseEvent>

#include "platform/Application.h"

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::Close() {
    if (Application && Application->MainForm() == this) {
        FormClose();
        hide();
        Application->Terminate();
    } else {
        hide();
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window system's close request: we decide ourselves whether the window goes.
    event->ignore();
    Guarded([this] { Close(); });
}
