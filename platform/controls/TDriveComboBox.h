#pragma once
// The drives (the mounted volumes) with their kind's picture; choosing one moves the folder list
// to that volume.

#include <QComboBox>
#include <functional>
#include <string>

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The root of the volume shown.
    std::string Drive() const;
    // Shows the volume holding path (no change event).
    void SetDriveOf(const std::string& path);
    // Reads the mounted volumes again.
    void Update();

    // The folder list moved when the drive changes (may be null).
    TDirectoryListBox* DirList = nullptr;

    std::function<void()> OnChange;
};
