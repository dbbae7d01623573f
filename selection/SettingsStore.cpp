// The options and the last folder, kept from one run to the next in the per-user registry key
// Software\Pixane\Settings. The controls are the working copy; the key is read once at start-up
// and written in full at every close.

#include "platform/controls/TCheckBox.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/registry/TRegistry.h"
#include "selection/TfrmSelector.h"

namespace {
const char* const SettingsKey = "\\Software\\Pixane\\Settings";
}

void TfrmSelector::LoadSettings() {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Creates the key on the first start; whether it worked shows in the reads below.
    reg.OpenKey(SettingsKey, true);

    // A folder that is gone or cannot be entered leaves the list where it started.
    try {
        DirectoryListBox1->SetDirectory(reg.ReadString("Dir"));
    } catch (...) {
    }

    // Options come as a set: if any is missing or unreadable, all take their first-run values.
    try {
        cbAutoRepeat->SetChecked(reg.ReadBool("cbAR"));
        cbShrinkToScreen->SetChecked(reg.ReadBool("cbSTS"));
        cbEnableTimer->SetChecked(reg.ReadBool("cbET"));
        seRunningTime->SetValue(reg.ReadInteger("seRT"));
        seRunningTime->setEnabled(false);
    } catch (...) {
        cbAutoRepeat->SetChecked(true);
        cbShrinkToScreen->SetChecked(true);
        cbEnableTimer->SetChecked(true);
        seRunningTime->setEnabled(true);
        seRunningTime->SetValue(10);
    }
    if (cbEnableTimer->Checked()) seRunningTime->setEnabled(true);
}

void TfrmSelector::SaveSettings() {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey(SettingsKey, true);
    // The first write that fails raises and ends the close; the window then stays open.
    reg.WriteBool("cbAR", cbAutoRepeat->Checked());
    reg.WriteBool("cbSTS", cbShrinkToScreen->Checked());
    reg.WriteBool("cbET", cbEnableTimer->Checked());
    reg.WriteInteger("seRT", seRunningTime->Value());
    reg.WriteString("Dir", DirectoryListBox1->Directory());
}
