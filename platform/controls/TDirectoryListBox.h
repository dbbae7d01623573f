#pragma once
// The folder tree of the current drive: the path from the volume root down to the current folder,
// then its sub-folders. Setting the folder enters it (the process's current directory), tells the
// file list, then fires OnChange.

#include <QListWidget>
#include <functional>
#include <string>

class TFileListBox;

class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    std::string Directory() const { return directory_; }
    // Empty text or the folder shown: nothing. Otherwise enters the folder, tells the file list,
    // then fires OnChange. A folder that cannot be entered raises EInOutError and keeps the old
    // folder.
    void SetDirectory(const std::string& directory);
    // Reads the shown folder again (the tree below and beside it).
    void Update();

    // The file list kept in step with this list (may be null).
    TFileListBox* FileList = nullptr;
    // The label that shows the folder's path (may be null).
    class TLabel* DirLabel = nullptr;

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void openItem(int row);

    std::string directory_;
};
