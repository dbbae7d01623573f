#pragma once
// The file save dialog.

#include "platform/dialogs/TFileDialog.h"

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QWidget* owner) : TFileDialog(FileDialogKind::Save, owner) {}
};
