// Handlers whose concern has not landed yet. Each is removed from here when its real body lands
// in the file of its concern; this file goes once it is empty.
#include "selection/TfrmSelector.h"

void TfrmSelector::DirectoryListBox1Change() {}
void TfrmSelector::cbEnableTimerClick() {}
void TfrmSelector::btnExitClick() {}
void TfrmSelector::btnAboutClick() {}
void TfrmSelector::FileListBox1Click() {}
void TfrmSelector::btnAddClick() {}
void TfrmSelector::btnAddAllClick() {}
void TfrmSelector::btnClearClick() {}
void TfrmSelector::btnClearSelectionClick() {}
void TfrmSelector::UpdateDetails() {}
void TfrmSelector::UpdateButtons() {}
