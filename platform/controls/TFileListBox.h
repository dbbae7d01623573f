#pragma once
// The files of a folder that match the mask, in the user's name order without regard to case
// (NameCollation); hidden files and folders are not listed. Extended selection: a click selects
// one row, Shift a range, Ctrl one more. The list reads its folder when first needed (its
// creation), when told another folder, and when asked to update; each reading clears the
// selection and ends with the change event.

#include <QListView>
#include <functional>
#include <string>
#include <vector>

class TFileListModel;

class TFileListBox : public QListView {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);
    ~TFileListBox() override;

    // The folder listed; a folder other than the listed one is read at once (once created).
    std::string Directory() const { return directory_; }
    void SetDirectory(const std::string& directory);
    // The same, with the regular files (any order) of a reading of that folder just made: the
    // list keeps those that match its mask instead of reading the folder again.
    void SetDirectory(const std::string& directory, std::vector<std::string> regularFiles);
    void SetMask(const std::string& mask);
    // Reads the folder again.
    void Update();
    // Whether the list has read its folder yet.
    bool created() const { return created_; }

    int Count();
    // The file name (no folder) of an entry, as stored on disk.
    const std::string& Item(int index);
    const std::vector<std::string>& Items();
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    int ItemIndex() const;

    // A change of selection made with the mouse or the keyboard.
    std::function<void()> OnClick;
    // A reading of the folder, or the focused row moved by the mouse or the keyboard.
    std::function<void()> OnChange;
    // A double-click on a row.
    std::function<void()> OnDblClick;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Snapshot {
        std::vector<std::pair<int, int>> ranges;
        int current = -1;
    };
    Snapshot snapshot() const;
    // Runs a user action and fires the click and change events it calls for.
    template <class F>
    void userAction(F&& action);
    void ensureCreated();
    void read();
    void fill(std::vector<std::string> names);

    std::string directory_;
    std::string mask_;
    TFileListModel* model_;
    bool created_ = false;
};
