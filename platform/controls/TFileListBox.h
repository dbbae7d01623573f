#pragma once
// The files of the current folder that match the mask, sorted without regard to case; hidden
// files and folders are not listed. Extended selection: Shift and Ctrl extend.

#include <QAbstractItemModel>
#include <QListView>
#include <functional>
#include <string>
#include <vector>

class TFileListModel;
class TLabel;

class TFileListBox : public QListView {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);
    ~TFileListBox() override;

    // The folder listed; setting it re-reads the list.
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string& directory);
    // Masks split at ";", matched without regard to case ("*.jpg;*.jpeg;").
    std::string Mask() const { return mask_; }
    void SetMask(const std::string& mask);
    // Reads the folder again; no entry stays selected.
    void Update();

    int Count() const;
    // The file name (no folder) of an entry.
    const std::string& Item(int index) const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int ItemIndex() const;

    // The label that shows the current file's name (may be null).
    TLabel* FileEdit = nullptr;

    // Fires on a click or keyboard move that changes the current entry or the selection.
    std::function<void()> OnClick;
    // Fires on a double-click of an entry.
    std::function<void()> OnDblClick;

private:
    std::string directory_;
    std::string mask_;
    TFileListModel* model_;
};
