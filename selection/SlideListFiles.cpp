// Open list and Save list: the slide list kept between runs as a text file of paths.

#include <string>
#include <vector>

#include "platform/FileExists.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/StringListFile.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/dialogs/TOpenDialog.h"
#include "platform/dialogs/TSaveDialog.h"
#include "selection/TfrmSelector.h"

void TfrmSelector::BitBtn1Click() {
    OpenDialog1->SetTitle(QString::fromUtf8(msg::OpenListTitle));
    std::vector<std::string> entries;
    bool chosen = false;
    bool failed = false;
    try {
        chosen = OpenDialog1->Execute();
        if (chosen) {
            // Pictures moved or deleted since the list was saved are left out as it is read.
            StringListRead read = loadStringListFile(OpenDialog1->FileName(), fileExists);
            failed = read.lines == 0;
            entries = std::move(read.kept);
        }
    } catch (...) {
        failed = true;
    }
    // A cancel, or a file that could not be read, leaves the list the person built as it was.
    if (failed) {
        showMessage(QString::fromUtf8(msg::SlideListProblem));
    } else if (chosen) {
        lbSelectedPics->SetItems(entries);
    }
    UpdateButtons();
}

void TfrmSelector::BitBtn2Click() {
    try {
        if (SaveDialog1->Execute()) {
            saveStringListFile(SaveDialog1->FileName(), lbSelectedPics->Items());
        }
    } catch (...) {
        // The buttons are brought up to date before the error is reported.
        UpdateButtons();
        throw;
    }
    UpdateButtons();
}
