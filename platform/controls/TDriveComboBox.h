#pragma once
// The drives (mounted volumes) with their kind's picture. It shows the drive of the folder list's
// folder; choosing another entry moves the folder list to that drive's current folder (the last
// folder shown on it in this run, else its root).

#include <QComboBox>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/VolumeTable.h"

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The root of the drive shown.
    std::string Drive() const;
    // Shows the drive holding folder and remembers folder as that drive's current folder.
    void setDriveOf(const std::string& folder);
    // Reads the mounted volumes again, keeping the drive shown.
    void Update();
    const std::vector<Volume>& volumes() const { return volumes_; }
    // Moves the folder list to the given entry's drive, as a choice by the user does.
    void chooseDrive(int index);

    // The folder list that this selector drives (may be null).
    TDirectoryListBox* DirList = nullptr;

    void showPopup() override;

private:
    void fill();
    void showDrive(const std::string& root);

    std::vector<Volume> volumes_;
    std::map<std::string, std::string> currentFolders_;
    std::string shownRoot_;
};
