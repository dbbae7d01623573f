#pragma once
// What the open and save dialogs share: their settings, kept between uses, and Execute, which
// shows the dialog modally and remembers the chosen name.

#include <QObject>
#include <QString>
#include <string>

#include "platform/dialogs/FileDialogSeam.h"

class QWidget;

class TFileDialog : public QObject {
    Q_OBJECT
public:
    // Settings start as a freshly placed dialog has them: filter index 1, ofHideReadOnly and
    // ofEnableSizing, everything else empty.
    TFileDialog(FileDialogKind kind, QWidget* owner);

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const QString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& folder) { initialDir_ = folder; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& path) { fileName_ = path; }

    // True when a name was accepted; FileName then holds it. False on cancel or failure, with
    // FileName unchanged.
    bool Execute();

    FileDialogRequest request() const;

private:
    FileDialogKind kind_;
    QWidget* owner_;
    QString title_;
    QString filter_;
    int filterIndex_ = 1;
    QString defaultExt_;
    TOpenOptions options_ = TOpenOption::ofHideReadOnly | TOpenOption::ofEnableSizing;
    std::string initialDir_;
    std::string fileName_;
};
