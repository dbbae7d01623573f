#pragma once
// The folder tree of the current drive: the drive's root, each folder on the path down to the
// current folder (open), then the current folder's sub-folders (closed, one level deeper), in
// the user's name order without regard to case (NameCollation). Double-click or Enter enters
// the row's folder. Entering a folder makes it the process's current directory, tells the file
// list, then fires OnChange.

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class TFileListBox;
class TDriveComboBox;

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // "/" at the root, no trailing "/" below it.
    std::string Directory() const { return directory_; }
    // Empty text or the folder shown: nothing. Otherwise enters the folder (relative to the
    // shown one), tells the file list and the drive selector, then fires OnChange. A folder that
    // cannot be entered raises EInOutError and keeps the old folder.
    void SetDirectory(const std::string& directory);

    // The folder a row stands for.
    std::string rowFolder(int row) const;
    // The row of the current folder.
    int currentFolderRow() const { return currentRow_; }

    // The file list and the drive selector kept in step with this list (either may be null).
    TFileListBox* FileList = nullptr;
    TDriveComboBox* DriveCombo = nullptr;

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Shows the current folder; gives the regular files of the reading it made for that.
    std::vector<std::string> rebuild();
    void openRow(int row);

    std::string directory_;
    std::vector<std::string> rowFolders_;
    int currentRow_ = 0;
};
