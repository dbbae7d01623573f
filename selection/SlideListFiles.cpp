// Open list and Save list: the slide list kept between runs as a text file of paths.

#include <QFile>
#include <algorithm>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "platform/FileExists.h"
#include "platform/MessageBoxes.h"
#include "platform/StringListFile.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/dialogs/TOpenDialog.h"
#include "platform/dialogs/TSaveDialog.h"
#include "selection/TfrmSelector.h"

namespace {
// A list file holds one name per line: a name with a line break in it cannot be written.
bool fitsOnALine(const std::string& entry) {
    return entry.find_first_of("\r\n") == std::string::npos;
}

// The entries left out, their line breaks shown as symbols; a long run is cut short.
QString leftOutMessage(const std::vector<std::string>& leftOut) {
    constexpr std::size_t kShown = 10;
    QString text = QString::fromUtf8(msg::kEntriesNotSaved) + "\n";
    for (std::size_t i = 0; i < std::min(leftOut.size(), kShown); ++i) {
        QString name = QFile::decodeName(QByteArray::fromStdString(leftOut[i]));
        name.replace('\r', QChar(0x240D)).replace('\n', QChar(0x240A));
        text += "\n" + name;
    }
    if (leftOut.size() > kShown)
        text += "\n" + QString::fromUtf8(msg::kMoreEntriesNotSaved).arg(leftOut.size() - kShown);
    return text;
}
}  // namespace

void TfrmSelector::BitBtn1Click() {
    OpenDialog1->SetTitle(QString::fromUtf8(msg::kOpenListTitle));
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
        showMessage(QString::fromUtf8(msg::kSlideListProblem));
    } else if (chosen) {
        lbSelectedPics->SetItems(entries);
    }
    UpdateButtons();
}

void TfrmSelector::BitBtn2Click() {
    std::vector<std::string> leftOut;
    try {
        if (SaveDialog1->Execute()) {
            // Names that hold a line break are left out: reading them back would find two names
            // where there was one. The others are written as always.
            std::vector<std::string> lines;
            for (const std::string& entry : lbSelectedPics->Items())
                (fitsOnALine(entry) ? lines : leftOut).push_back(entry);
            saveStringListFile(SaveDialog1->FileName(), lines);
        }
    } catch (...) {
        // The buttons are brought up to date before the error is reported.
        UpdateButtons();
        throw;
    }
    UpdateButtons();
    if (!leftOut.empty()) showMessage(leftOutMessage(leftOut));
}
