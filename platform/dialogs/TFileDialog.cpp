#include "platform/dialogs/TFileDialog.h"

#include <QWidget>

#include "platform/dialogs/QtFileDialog.h"

namespace {
FileDialogSeam* installedSeam = nullptr;
}

void setFileDialogSeam(FileDialogSeam* seam) { installedSeam = seam; }

TFileDialog::TFileDialog(FileDialogKind kind, QWidget* owner)
    : QObject(owner), kind_(kind), owner_(owner) {}

FileDialogRequest TFileDialog::request() const {
    FileDialogRequest request;
    request.kind = kind_;
    request.title = title_;
    request.filter = filter_;
    request.filterIndex = filterIndex_;
    request.defaultExt = defaultExt_;
    request.options = options_;
    request.initialDir = initialDir_;
    request.fileName = fileName_;
    return request;
}

bool TFileDialog::Execute() {
    const FileDialogRequest wanted = request();
    const std::optional<std::string> chosen =
        installedSeam ? installedSeam->show(wanted) : showQtFileDialog(wanted, owner_);
    // A name longer than the dialog's buffer is a failed dialog, as if cancelled.
    if (!chosen || chosen->empty() || chosen->size() > kMaxDialogFileName) return false;
    fileName_ = *chosen;
    return true;
}
