#include "platform/MessageDialogs.h"

#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/ModalResult.h"

int ConfirmationDialog(const QString& text) {
    MessageBoxRequest request;
    request.caption = msg::ConfirmCaption;
    request.text = text;
    request.icon = MessageIcon::Question;
    request.buttons = {"&Yes", "&No"};
    request.defaultButton = 0;
    request.escapeButton = 1;
    return ShowMessageBox(request) == 0 ? mrYes : mrNo;
}

void ErrorDialog(const QString& text) {
    MessageBoxRequest request;
    request.caption = msg::ErrorCaption;
    request.text = text;
    request.icon = MessageIcon::Error;
    ShowMessageBox(request);
}
