#pragma once
// The file open dialog.

#include "platform/dialogs/TFileDialog.h"

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QWidget* owner) : TFileDialog(FileDialogKind::Open, owner) {}
};
