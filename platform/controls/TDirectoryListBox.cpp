#include "platform/controls/TDirectoryListBox.h"

#include <unistd.h>

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cerrno>

#include "base/Exceptions.h"
#include "platform/Application.h"
#include "platform/controls/BrowsePictures.h"
#include "platform/controls/FolderEntries.h"
#include "platform/controls/FolderPath.h"
#include "platform/controls/PictureRowDelegate.h"
#include "platform/controls/TDriveComboBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/VolumeTable.h"

namespace {
QString display(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

bool anyName(const std::string&) { return true; }
}  // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(folderPath::currentDirectory()) {
    setItemDelegate(new PictureRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    rebuild();
}

void TDirectoryListBox::SetDirectory(const std::string& directory) {
    if (directory.empty() || directory == directory_) return;
    const std::string target = folderPath::normalize(directory, directory_);
    if (target == directory_) return;
    if (chdir(target.c_str()) != 0) {
        const int error = errno;
        setCurrentRow(currentRow_);  // the highlight goes back to the folder still shown
        throw EInOutError(error);
    }
    directory_ = target;
    std::vector<std::string> files = rebuild();
    if (FileList) FileList->SetDirectory(directory_, std::move(files));
    if (DriveCombo) DriveCombo->setDriveOf(directory_);
    if (OnChange) OnChange();
}

std::string TDirectoryListBox::rowFolder(int row) const {
    if (row < 0 || row >= static_cast<int>(rowFolders_.size())) return {};
    return rowFolders_[static_cast<std::size_t>(row)];
}

std::vector<std::string> TDirectoryListBox::rebuild() {
    const std::vector<Volume> volumes = VolumeTable::read();
    const int volume = VolumeTable::volumeOf(volumes, directory_);
    const std::string root =
        volume >= 0 ? volumes[static_cast<std::size_t>(volume)].mountPoint : std::string("/");
    std::vector<std::string> path = folderPath::split(directory_);
    path.erase(path.begin(),
               path.begin() + static_cast<std::ptrdiff_t>(folderPath::split(root).size()));

    clear();
    rowFolders_.clear();
    auto addRow = [this](const QString& text, const QPixmap& picture, int level,
                         const std::string& folder) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::DecorationRole, picture);
        item->setData(PictureRowDelegate::kIndentRole, level);
        addItem(item);
        rowFolders_.push_back(folder);
    };
    addRow(display(root), browsePicture::openFolder(), 0, root);
    std::string folder = root;
    int level = 0;
    for (const std::string& name : path) {
        folder = folderPath::child(folder, name);
        addRow(display(name), browsePicture::openFolder(), ++level, folder);
    }
    currentRow_ = count() - 1;
    // One reading serves this list and the file list.
    FolderReading reading = readFolder(directory_, true, FileList ? anyName : nullptr);
    for (const std::string& name : sortedNames(std::move(reading.folders)))
        addRow(display(name), browsePicture::closedFolder(), level + 1,
               folderPath::child(directory_, name));
    setCurrentRow(currentRow_);
    return std::move(reading.files);
}

void TDirectoryListBox::openRow(int row) {
    const std::string folder = rowFolder(row);
    if (!folder.empty()) SetDirectory(folder);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            openRow(currentRow());
            return;
        }
        QListWidget::keyPressEvent(event);
    });
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    guarded([&] {
        QListWidget::mouseDoubleClickEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) openRow(index.row());
    });
}
