#include "platform/Form.h"

#include <QCloseEvent>

#include "platform/Application.h"

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::Close() {
    if (Application && Application->MainForm() == this) {
        try {
            FormClose();
        } catch (...) {
            // The first failure keeps the window open, so that its cause can be mended and the
            // close asked for again; a close after that ends the program all the same.
            if (!closeFailed_) {
                closeFailed_ = true;
                throw;
            }
        }
        hide();
        Application->Terminate();
    } else {
        hide();
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window system's close request: we decide ourselves whether the window goes.
    event->ignore();
    guarded([this] { Close(); });
}
