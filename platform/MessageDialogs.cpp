#include "platform/MessageDialogs.h"

#include "base/Messages.h"
#include "platform/MessageBoxes.h"
#include "platform/ModalResult.h"

int confirmationDialog(const QString& text) {
    MessageBoxRequest request;
    request.caption = msg::kConfirmCaption;
    request.text = text;
    request.icon = MessageIcon::Question;
    request.buttons = {"&Yes", "&No"};
    request.defaultButton = 0;
    request.escapeButton = 1;
    return showMessageBox(request) == 0 ? mrYes : mrNo;
}

void errorDialog(const QString& text) {
    MessageBoxRequest request;
    request.caption = msg::kErrorCaption;
    request.text = text;
    request.icon = MessageIcon::Error;
    showMessageBox(request);
}
