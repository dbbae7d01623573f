#include "platform/controls/TDriveComboBox.h"

#include <QFile>
#include <QSignalBlocker>

#include "platform/Application.h"
#include "platform/controls/BrowsePictures.h"
#include "platform/controls/FolderPath.h"
#include "platform/controls/PixelArt.h"
#include "platform/controls/TDirectoryListBox.h"

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    fill();
    setDriveOf(folderPath::currentDirectory());
    // activated is the user's choice only, never a change made by code.
    connect(this, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { chooseDrive(index); }); });
}

std::string TDriveComboBox::Drive() const { return shownRoot_; }

void TDriveComboBox::fill() {
    volumes_ = VolumeTable::read();
    const QSignalBlocker blocker(this);
    clear();
    for (const Volume& volume : volumes_)
        addItem(pixelArtIcon(browsePicture::drive(volume.kind)),
                QFile::decodeName(QByteArray::fromStdString(volume.text())));
}

void TDriveComboBox::showDrive(const std::string& root) {
    shownRoot_ = root;
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        if (volumes_[i].mountPoint == root) {
            const QSignalBlocker blocker(this);
            setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
}

void TDriveComboBox::setDriveOf(const std::string& folder) {
    int volume = VolumeTable::volumeOf(volumes_, folder);
    if (volume < 0) {
        fill();
        volume = VolumeTable::volumeOf(volumes_, folder);
    }
    if (volume < 0) return;
    const std::string& root = volumes_[static_cast<std::size_t>(volume)].mountPoint;
    currentFolders_[root] = folder;
    showDrive(root);
}

void TDriveComboBox::Update() {
    fill();
    showDrive(shownRoot_);
}

void TDriveComboBox::chooseDrive(int index) {
    if (index < 0 || index >= static_cast<int>(volumes_.size())) return;
    const std::string root = volumes_[static_cast<std::size_t>(index)].mountPoint;
    if (root == shownRoot_ || !DirList) return showDrive(shownRoot_);
    const auto remembered = currentFolders_.find(root);
    const std::string folder = remembered != currentFolders_.end() ? remembered->second : root;
    const std::string previousRoot = shownRoot_;
    try {
        DirList->SetDirectory(folder);
    } catch (...) {
        // The lists stay where they were, and so does this selector; next time try the root.
        currentFolders_.erase(root);
        showDrive(previousRoot);
        throw;
    }
}

void TDriveComboBox::showPopup() {
    guarded([this] { Update(); });
    QComboBox::showPopup();
}
