#pragma once
// The selection window: browsing, the slide list, the options, and the show's state.
// The declaration is the map of the window; each method lives in the file of its concern:
//   TfrmSelector.cpp      layout, FormCreate, FormClose, folder change, timer option, Exit, About
//   SlideList.cpp         Add, Add All, Clear, Clear All, FileListBox1Click, UpdateDetails/Buttons
//   SlideListFiles.cpp    Open list, Save list
//   SettingsStore.cpp     LoadSettings, SaveSettings
//   show/SelectorShowSteps.cpp  btnShowClick, ShowNextSlide, LoadNextSlide, TimerTimer
//   show/FitToScreen.cpp        FitToScreen and the two placements

#include <cstdint>

#include "platform/Form.h"

class TGroupBox;
class TLabel;
class TDriveComboBox;
class TFileListBox;
class TDirectoryListBox;
class TSlideListBox;
class TBitBtn;
class TStatusBar;
class TCheckBox;
class TSpinEdit;
class TTimer;
class TOpenDialog;
class TSaveDialog;
class TGradientCaption;

class TfrmSelector : public TForm {
    Q_OBJECT
public:
    TfrmSelector();
    ~TfrmSelector() override;

    // Controls, in creation order.
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label5 = nullptr;
    TDriveComboBox* DriveComboBox1 = nullptr;
    TFileListBox* FileListBox1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    TSlideListBox* lbSelectedPics = nullptr;
    TBitBtn* btnAdd = nullptr;
    TBitBtn* btnClearSelection = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* btnAddAll = nullptr;
    TBitBtn* btnClear = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* Label3 = nullptr;
    TCheckBox* cbAutoRepeat = nullptr;
    TCheckBox* cbShrinkToScreen = nullptr;
    TSpinEdit* seRunningTime = nullptr;
    TCheckBox* cbEnableTimer = nullptr;
    TBitBtn* btnShow = nullptr;
    TBitBtn* btnAbout = nullptr;
    TBitBtn* btnExit = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TLabel* lblNumberOfFiles = nullptr;
    TLabel* lblNumSelected = nullptr;
    TLabel* lblRunningTime = nullptr;
    TLabel* Label2 = nullptr;
    // Non-visual parts.
    TTimer* Timer = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TGradientCaption* RxGradientCaption1 = nullptr;

    // Handlers.
    void FormCreate() override;
    void FormClose() override;
    void DirectoryListBox1Change();
    void cbEnableTimerClick();
    void btnExitClick();
    void btnAboutClick();
    void FileListBox1Click();
    void btnAddClick();
    void btnAddAllClick();
    void btnClearClick();
    void btnClearSelectionClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void btnShowClick();
    void TimerTimer();

    // Slide list refreshes.
    void UpdateDetails();
    void UpdateButtons();

    // The show.
    void ShowNextSlide();
    void LoadNextSlide();
    void FitToScreen();

    // Settings.
    void LoadSettings();
    void SaveSettings();

    // Show state, zero and false at creation.
    bool ShowDone = false;
    std::int32_t FitHeight = 0;
    std::int32_t FitWidth = 0;
    std::int32_t SlideIndex = 0;
    bool SlideLoaded = false;

private:
    // The constructor's parts, in the order it runs them.
    void createBrowsingGroup(QWidget* client);
    void createOptionsGroup(QWidget* client);
    void createDetailsGroup(QWidget* client);
    void nameControlsForScreenReaders();
    void orderTabs();
    void connectControls();
    void createNonVisualParts();
};

extern TfrmSelector* frmSelector;
