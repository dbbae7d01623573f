#include "platform/controls/TFileListBox.h"

#include <QAbstractListModel>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/Application.h"
#include "platform/controls/BrowsePictures.h"
#include "platform/controls/FileMask.h"
#include "platform/controls/FolderEntries.h"
#include "platform/controls/FolderPath.h"
#include "platform/controls/PictureRowDelegate.h"

class TFileListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setNames(std::vector<std::string> names) {
        beginResetModel();
        names_ = std::move(names);
        endResetModel();
    }
    const std::vector<std::string>& names() const { return names_; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= static_cast<int>(names_.size())) return {};
        if (role == Qt::DisplayRole)
            return QFile::decodeName(QByteArray::fromStdString(names_[index.row()]));
        if (role == Qt::DecorationRole) return browsePicture::document();
        return {};
    }

private:
    std::vector<std::string> names_;
};

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent),
      directory_(folderPath::currentDirectory()),
      mask_("*.*"),
      model_(new TFileListModel(this)) {
    setModel(model_);
    setItemDelegate(new PictureRowDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
}

TFileListBox::~TFileListBox() = default;

void TFileListBox::SetDirectory(const std::string& directory) {
    if (directory == directory_) return;
    directory_ = directory;
    if (created_) read();
}

void TFileListBox::SetDirectory(const std::string& directory,
                                std::vector<std::string> regularFiles) {
    if (directory == directory_) return;
    directory_ = directory;
    if (created_) fill(sortedMatches(std::move(regularFiles), FileMask(mask_)));
}

void TFileListBox::SetMask(const std::string& mask) {
    if (mask == mask_) return;
    mask_ = mask;
    if (created_) read();
}

void TFileListBox::Update() {
    if (!created_) return ensureCreated();
    read();
}

void TFileListBox::ensureCreated() {
    if (created_) return;
    created_ = true;
    read();
}

void TFileListBox::read() { fill(listMatchingFiles(directory_, FileMask(mask_))); }

void TFileListBox::fill(std::vector<std::string> names) {
    model_->setNames(std::move(names));
    if (OnChange) OnChange();
}

int TFileListBox::Count() {
    ensureCreated();
    return static_cast<int>(model_->names().size());
}

const std::string& TFileListBox::Item(int index) {
    ensureCreated();
    return model_->names().at(static_cast<std::size_t>(index));
}

const std::vector<std::string>& TFileListBox::Items() {
    ensureCreated();
    return model_->names();
}

bool TFileListBox::Selected(int index) const {
    return selectionModel()->isSelected(model_->index(index, 0));
}

void TFileListBox::SetSelected(int index, bool selected) {
    selectionModel()->select(model_->index(index, 0), selected ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect);
}

int TFileListBox::SelCount() const {
    int count = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection()) count += range.height();
    return count;
}

int TFileListBox::ItemIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

TFileListBox::Snapshot TFileListBox::snapshot() const {
    Snapshot shot;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        shot.ranges.emplace_back(range.top(), range.bottom());
    std::sort(shot.ranges.begin(), shot.ranges.end());
    // Adjacent or overlapping ranges describe the same rows however Qt split them.
    std::vector<std::pair<int, int>> merged;
    for (const auto& range : shot.ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    shot.ranges = std::move(merged);
    shot.current = ItemIndex();
    return shot;
}

template <class F>
void TFileListBox::userAction(F&& action) {
    guarded([&] {
        ensureCreated();
        const Snapshot before = snapshot();
        action();
        const Snapshot after = snapshot();
        if (after.ranges != before.ranges && OnClick) OnClick();
        if (after.current != before.current && OnChange) OnChange();
    });
}

void TFileListBox::showEvent(QShowEvent* event) {
    guarded([this] { ensureCreated(); });
    QListView::showEvent(event);
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    userAction([&] { QListView::mousePressEvent(event); });
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event) {
    userAction([&] { QListView::mouseMoveEvent(event); });
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* event) {
    userAction([&] { QListView::mouseReleaseEvent(event); });
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    bool onRow = false;
    userAction([&] {
        QListView::mouseDoubleClickEvent(event);
        onRow = indexAt(event->position().toPoint()).isValid();
    });
    if (onRow && event->button() == Qt::LeftButton) {
        guarded([this] {
            if (OnDblClick) OnDblClick();
        });
    }
}

void TFileListBox::keyPressEvent(QKeyEvent* event) {
    userAction([&] { QListView::keyPressEvent(event); });
}
