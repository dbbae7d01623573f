#pragma once
// The open and save file dialogs go through this seam: tests see each dialog's settings as it
// opens and answer it with a path or a cancel.

#include <QFlags>
#include <QString>
#include <optional>
#include <string>

enum class FileDialogKind { Open, Save };

enum class TOpenOption : unsigned {
    ofHideReadOnly = 1u << 0,     // no read-only check box (ours never has one)
    ofOverwritePrompt = 1u << 1,  // ask before replacing an existing file
    ofFileMustExist = 1u << 2,    // only existing files can be chosen
    ofEnableSizing = 1u << 3,     // the dialog can be resized
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

// The longest file name (full path, in bytes) a dialog hands back.
inline constexpr std::size_t kMaxDialogFileName = 259;

// What a dialog is about to show. Paths are the file system's bytes.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;        // empty: the dialog's own caption
    QString filter;       // "Description|pattern;pattern|Description|pattern..."
    int filterIndex = 1;  // 1-based choice within the filter
    QString defaultExt;   // added to a typed name without extension
    TOpenOptions options;
    std::string initialDir;
    std::string fileName;  // the starting name: the last one chosen, or empty
};

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    // The chosen full path, or nothing when the person cancelled or the dialog failed.
    virtual std::optional<std::string> show(const FileDialogRequest& request) = 0;
};

// Installs a seam (tests); nullptr puts the real dialogs back.
void setFileDialogSeam(FileDialogSeam* seam);
