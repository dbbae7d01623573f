// The slide list: adding, clearing, and the labels and buttons that follow it.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "platform/MessageBoxes.h"
#include "platform/controls/ClassicLook.h"
#include "platform/controls/TBitBtn.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "selection/TfrmSelector.h"

namespace {
const QColor kListTeal(0, 128, 128);
const QColor kListYellow(255, 255, 0);
const QColor kLabelRed(255, 0, 0);

// The folder list's Directory, "/", the name: at the root this gives "//name", kept as it is.
std::string entryFor(const std::string& directory, const std::string& name) {
    return directory + "/" + name;
}

// The entries for the file list's rows (the selected ones only, or all), in the list's order.
std::vector<std::string> entriesFor(const std::string& directory, TFileListBox& files,
                                    bool selectedOnly) {
    std::vector<std::string> entries;
    const int count = files.Count();
    for (int i = 0; i < count; ++i)
        if (!selectedOnly || files.Selected(i))
            entries.push_back(entryFor(directory, files.Item(i)));
    return entries;
}
}  // namespace

void TfrmSelector::UpdateDetails() {
    lblNumSelected->SetCaption(msg::kNumberAdded + std::to_string(lbSelectedPics->Count()));
    try {
        const std::int64_t total =
            std::int64_t{lbSelectedPics->Count()} * std::int64_t{seRunningTime->Value()};
        if (total < 60) {
            lblRunningTime->SetCaption(std::to_string(total) + msg::kSeconds);
        } else {
            lblRunningTime->SetCaption(std::to_string(total / 60) + msg::kMinutes +
                                       std::to_string(total % 60) + msg::kSeconds);
        }
    } catch (...) {
        // The running time is a courtesy: the label keeps its previous text.
    }
}

void TfrmSelector::FileListBox1Click() {
    const int files = FileListBox1->Count();
    lblNumberOfFiles->SetCaption(msg::kNumberOfFiles + std::to_string(files));
    UpdateDetails();
    btnAdd->setEnabled(files > 0);
    btnAddAll->setEnabled(files > 0);
}

void TfrmSelector::btnAddClick() {
    if (FileListBox1->SelCount() == 0) {
        showMessage(msg::kSelectFilesFirst);
        return;
    }
    lbSelectedPics->addItems(entriesFor(DirectoryListBox1->Directory(), *FileListBox1, true));
    UpdateDetails();
    FileListBox1->Update();
    UpdateButtons();
}

void TfrmSelector::btnAddAllClick() {
    lbSelectedPics->addItems(entriesFor(DirectoryListBox1->Directory(), *FileListBox1, false));
    UpdateDetails();
    FileListBox1->Update();
    UpdateButtons();
}

void TfrmSelector::btnClearClick() {
    // The entries that stay, in their order; the list is rebuilt from them in one go.
    const std::vector<std::string>& entries = lbSelectedPics->itemsRef();
    std::vector<std::string> kept;
    kept.reserve(entries.size() - static_cast<std::size_t>(lbSelectedPics->SelCount()));
    for (int i = 0; i < lbSelectedPics->Count(); ++i)
        if (!lbSelectedPics->Selected(i)) kept.push_back(entries[static_cast<std::size_t>(i)]);
    lbSelectedPics->SetItems(kept);
    UpdateDetails();
    UpdateButtons();
}

void TfrmSelector::btnClearSelectionClick() {
    lbSelectedPics->Clear();
    UpdateDetails();
    btnClearSelection->setEnabled(false);
    btnShow->setEnabled(false);
    lbSelectedPics->SetColor(sysColor::Menu());
    Label5->SetFontColor(Qt::black);
    UpdateButtons();
}

void TfrmSelector::UpdateButtons() {
    const bool filled = lbSelectedPics->Count() > 0;
    btnClearSelection->setEnabled(filled);
    btnClear->setEnabled(filled);
    btnShow->setEnabled(filled);
    BitBtn2->setEnabled(filled);
    if (filled) {
        lbSelectedPics->SetColor(kListTeal);
        lbSelectedPics->SetFontColor(kListYellow);
        Label5->SetFontColor(kLabelRed);
    } else {
        lbSelectedPics->SetColor(sysColor::Menu());
        Label5->SetFontColor(Qt::black);
    }
    UpdateDetails();
}
