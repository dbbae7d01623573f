#pragma once
// The real file dialog: Qt's own (the same on every desktop), set up from a request.

#include <optional>
#include <string>

#include "platform/dialogs/FileDialogSeam.h"

class QWidget;

// Shows the dialog modally over parent; the chosen full path, or nothing on cancel.
std::optional<std::string> showQtFileDialog(const FileDialogRequest& request, QWidget* parent);
