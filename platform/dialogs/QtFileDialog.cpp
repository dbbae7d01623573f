#include "platform/dialogs/QtFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "base/Messages.h"
#include "platform/MessageBoxes.h"
#include "platform/registry/StoreFile.h"

namespace {
// Refuses, with a word to the person, a name the program could not take back.
class LimitedFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir() &&
            std::size_t(QFile::encodeName(files.first()).size()) > kMaxDialogFileName) {
            MessageBoxRequest box;
            box.caption = windowTitle();
            box.text = QString::fromUtf8(msg::kFileNameTooLong);
            box.icon = MessageIcon::Warning;
            showMessageBox(box);
            return;
        }
        QFileDialog::accept();
    }
};

// "Text Files|*.txt|All|*.*" -> {"Text Files (*.txt)", "All (*.*)"}.
QStringList qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) pattern = pattern.trimmed();
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

// "*.txt", ".txt" and "txt" all name the suffix "txt"; a wildcard suffix names none.
QString suffixOf(const QString& defaultExt) {
    const QString suffix = defaultExt.mid(defaultExt.lastIndexOf(u'.') + 1);
    if (suffix.contains(u'*') || suffix.contains(u'?')) return {};
    return suffix;
}

// Qt's dialog keeps its folder history and side bar in QtProject.conf under the user's settings
// path: that file goes into the program's own settings folder, beside the store, so that one
// folder holds all that the program writes and deleting it resets everything.
void keepDialogStateBesideStore() {
    const QString store = QFile::decodeName(QByteArray::fromStdString(StoreFile::defaultPath()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(store).path());
}
}  // namespace

std::optional<std::string> showQtFileDialog(const FileDialogRequest& request, QWidget* parent) {
    keepDialogStateBesideStore();
    LimitedFileDialog dialog(parent);
    // Qt's own dialog behaves the same on every desktop and honours every setting below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = !save && request.options.testFlag(TOpenOption::ofFileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     !request.options.testFlag(TOpenOption::ofOverwritePrompt));
    dialog.setSizeGripEnabled(request.options.testFlag(TOpenOption::ofEnableSizing));

    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                              ? request.filterIndex - 1
                              : 0;
        dialog.selectNameFilter(filters[index]);
    }
    dialog.setDefaultSuffix(suffixOf(request.defaultExt));

    // Without a folder of its own the dialog starts in the current folder, never in the one
    // another dialog last visited.
    const QString initialDir = QFile::decodeName(QByteArray::fromStdString(request.initialDir));
    dialog.setDirectory(initialDir.isEmpty() ? QDir::currentPath() : initialDir);
    if (!request.fileName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));
    }

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}
