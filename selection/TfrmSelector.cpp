#include "selection/TfrmSelector.h"

#include "platform/Messages.h"

TfrmSelector* frmSelector = nullptr;

TfrmSelector::TfrmSelector() {
    setWindowTitle(msg::SelectorCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(496, 391);
}

TfrmSelector::~TfrmSelector() = default;

void TfrmSelector::FormCreate() {}

void TfrmSelector::FormClose() {}
