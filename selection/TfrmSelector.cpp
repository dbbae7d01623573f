#include "selection/TfrmSelector.h"

#include <QIcon>
#include <QRegularExpression>

#include "about/TAboutBox.h"
#include "base/Messages.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/controls/ClassicLook.h"
#include "platform/controls/FittingFont.h"
#include "platform/controls/TBitBtn.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TDriveComboBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TGradientCaption.h"
#include "platform/controls/TGroupBox.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TStatusBar.h"
#include "platform/controls/TTimer.h"
#include "platform/controls/TWindowFrame.h"
#include "platform/dialogs/TOpenDialog.h"
#include "platform/dialogs/TSaveDialog.h"

TfrmSelector* frmSelector = nullptr;

// The glyphs and the icon live in a static library: registering them by name links them in.
// Outside any namespace, as the macro declares the registration function where it stands.
static void registerResources() { Q_INIT_RESOURCE(resources); }

namespace {
constexpr int kClientWidth = 496;
constexpr int kClientHeight = 391;
constexpr const char* kPictureMask = "*.jpg;*.jpeg;*.bmp;*.emf;*.wmf;";

TLabel* makeLabel(QWidget* parent, int left, int top, const char* caption, bool centred = false) {
    auto* label = new TLabel(parent);
    label->move(left, top);
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->SetCaption(QString::fromUtf8(caption));
    return label;
}

TBitBtn* makeButton(QWidget* parent, const QRect& bounds, const char* caption, const char* glyph,
                    const char* hint = nullptr) {
    auto* button = new TBitBtn(QString::fromUtf8(caption), parent);
    button->setGeometry(bounds);
    button->SetGlyph(QString(":/glyphs/") + glyph + ".bmp");
    if (hint) button->setToolTip(QString::fromUtf8(hint));
    return button;
}

TCheckBox* makeCheckBox(QWidget* parent, const QRect& bounds, const char* caption) {
    auto* box = new TCheckBox(parent);
    box->setText(QString::fromUtf8(caption));
    box->setGeometry(bounds);
    return box;
}
}  // namespace

TfrmSelector::TfrmSelector() {
    registerResources();
    applyClassicLook();
    setWindowTitle(msg::kSelectorCaption);
    setWindowIcon(QIcon(":/MAINICON.ico"));
    setFont(sansSerifFont());
    auto* frame = new TWindowFrame(this, QSize(kClientWidth, kClientHeight));
    QWidget* client = frame->client();

    createBrowsingGroup(client);
    StatusBar1 = new TStatusBar(client);
    StatusBar1->setGeometry(0, 372, 496, 19);
    createOptionsGroup(client);
    btnShow = makeButton(client, {296, 310, 75, 50}, "&Show", "show",
                         "Click here to start \nthe slide show!");
    btnShow->setFont(sansSerifFont(13, true));
    btnAbout = makeButton(client, {414, 309, 75, 25}, "A&bout", "about");
    btnExit = makeButton(client, {414, 340, 75, 25}, "E&xit", "exit");

    createDetailsGroup(client);

    BitBtn2->setEnabled(false);

    nameControlsForScreenReaders();
    orderTabs();
    connectControls();

    RxGradientCaption1 = frame->Caption();

    createNonVisualParts();
}

// The group for browsing the folders and making up the slide list.
void TfrmSelector::createBrowsingGroup(QWidget* client) {
    GroupBox1 = new TGroupBox("  Select Files  ", client);
    GroupBox1->setGeometry(0, 0, 496, 372);
    Label5 = makeLabel(GroupBox1, 162, 112, "Files Added to slide show :--");
    Label5->SetFont(sansSerifFont(11));
    Label5->SetFontColor(Qt::black);
    DriveComboBox1 = new TDriveComboBox(GroupBox1);
    DriveComboBox1->setGeometry(10, 24, 140, 19);
    FileListBox1 = new TFileListBox(GroupBox1);
    FileListBox1->setGeometry(8, 184, 140, 181);
    FileListBox1->setToolTip("Select files from here to place in your slide show!");
    DirectoryListBox1 = new TDirectoryListBox(GroupBox1);
    DirectoryListBox1->setGeometry(8, 56, 140, 121);
    lbSelectedPics = new TSlideListBox(GroupBox1);
    lbSelectedPics->setFont(sansSerifFont(8));
    lbSelectedPics->setGeometry(160, 128, 245, 173);
    lbSelectedPics->setFocusPolicy(Qt::ClickFocus);
    lbSelectedPics->setToolTip("Files in here are ready for a slide show!");
    btnAdd = makeButton(GroupBox1, {160, 308, 75, 25}, "A&dd", "add", "Add the \nselected files");
    btnClearSelection = makeButton(GroupBox1, {414, 230, 75, 25}, "&Clear All", "clearall",
                                   "Clear all currently\nadded files");
    BitBtn1 = makeButton(GroupBox1, {414, 128, 75, 25}, "&Open list", "openlist",
                         "Open slide show list\npreviously saved using\nthe 'save' option.");
    BitBtn2 = makeButton(GroupBox1, {414, 164, 75, 23}, "Sa&ve list", "savelist",
                         "Save Slide Show list\nto a text file on disk");
    btnAddAll = makeButton(GroupBox1, {160, 340, 75, 25}, "Add A&ll", "addall",
                           "Add all files in current \ndirectory to slide show");
    btnClear = makeButton(GroupBox1, {414, 196, 75, 25}, "Clea&r", "clear",
                          "Clear added images\nthat are currently selected");
}

// The show's options: repeat, shrink to screen and the slide timer.
void TfrmSelector::createOptionsGroup(QWidget* client) {
    GroupBox2 = new TGroupBox("  Slide Show Options  ", client);
    GroupBox2->setGeometry(332, 10, 155, 111);
    Label3 = makeLabel(GroupBox2, 68, 86, "seconds");
    cbAutoRepeat = makeCheckBox(GroupBox2, {14, 20, 133, 17}, "&Autorepeat slide show");
    cbShrinkToScreen = makeCheckBox(GroupBox2, {14, 42, 135, 17}, "Shri&nk image to screen");
    seRunningTime = new TSpinEdit(GroupBox2);
    seRunningTime->setGeometry(14, 82, 51, 22);
    cbEnableTimer = makeCheckBox(GroupBox2, {14, 64, 125, 17}, "&Enable slide timer :-");
}

// The counts of the selection and the show's running time.
void TfrmSelector::createDetailsGroup(QWidget* client) {
    GroupBox3 = new TGroupBox("  Selection Details  ", client);
    GroupBox3->setGeometry(160, 24, 169, 77);
    lblNumberOfFiles = makeLabel(GroupBox3, 5, 16, "", true);
    lblNumSelected = makeLabel(GroupBox3, 5, 29, "", true);
    lblRunningTime = makeLabel(GroupBox3, 25, 56, "", true);
    Label2 = makeLabel(GroupBox3, 5, 43, "Total Show Running Time :-");
    // The counts hold the numbers a user will have, six digits at least, inside the group box.
    const int countsRoom = GroupBox3->width() - TGroupBox::kFrameWidth - lblNumSelected->x();
    const QFont countsFont = fontThatFits(
        font(), {msg::kNumberOfFiles + QString("999999"), msg::kNumberAdded + QString("999999")},
        countsRoom);
    for (TLabel* count : {lblNumberOfFiles, lblNumSelected, lblRunningTime})
        count->SetFont(countsFont);
}

// What a screen reader calls the controls that have no caption of their own; the slide list
// is named by the label above it.
void TfrmSelector::nameControlsForScreenReaders() {
    DriveComboBox1->setAccessibleName("Drive");
    DirectoryListBox1->setAccessibleName("Folders");
    FileListBox1->setAccessibleName("Files");
    lbSelectedPics->setAccessibleName(Label5->text().remove(QRegularExpression(" *:-+$")));
    seRunningTime->setAccessibleName("Seconds per slide");
}

// Tab order: the browsing group, the options, then the window's own buttons.
void TfrmSelector::orderTabs() {
    const QList<QWidget*> order = {
        DriveComboBox1, DirectoryListBox1, FileListBox1, btnAdd,
        btnAddAll,      lbSelectedPics,    BitBtn1,      BitBtn2,
        btnClear,       btnClearSelection, cbAutoRepeat, cbShrinkToScreen,
        seRunningTime,  cbEnableTimer,     btnShow,      btnAbout,
        btnExit};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The browsing controls linked to each other, and every control's events to their handlers.
void TfrmSelector::connectControls() {
    // The browsing controls drive each other: drive -> folder -> files.
    DriveComboBox1->DirList = DirectoryListBox1;
    DirectoryListBox1->DriveCombo = DriveComboBox1;
    DirectoryListBox1->FileList = FileListBox1;
    FileListBox1->SetMask(kPictureMask);
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());

    DirectoryListBox1->OnChange = [this] { DirectoryListBox1Change(); };
    FileListBox1->OnClick = [this] { FileListBox1Click(); };
    FileListBox1->OnChange = [this] { FileListBox1Click(); };
    FileListBox1->OnDblClick = [this] { btnAddClick(); };
    seRunningTime->OnChange = [this] { FileListBox1Click(); };
    cbEnableTimer->OnClick = [this] { cbEnableTimerClick(); };
    btnAdd->OnClick = [this] { btnAddClick(); };
    btnAddAll->OnClick = [this] { btnAddAllClick(); };
    btnClear->OnClick = [this] { btnClearClick(); };
    btnClearSelection->OnClick = [this] { btnClearSelectionClick(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    btnShow->OnClick = [this] { btnShowClick(); };
    btnAbout->OnClick = [this] { btnAboutClick(); };
    btnExit->OnClick = [this] { btnExitClick(); };
}

// Non-visual parts: the slide timer and the list-file dialogs are created here.
void TfrmSelector::createNonVisualParts() {
    Timer = new TTimer(this);
    Timer->OnTimer = [this] { TimerTimer(); };
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetFilter("Text Files|*.txt");
    OpenDialog1->SetDefaultExt("*.txt");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetFilter("Text Files|*.txt");
    SaveDialog1->SetDefaultExt("*.txt");
}

TfrmSelector::~TfrmSelector() = default;

void TfrmSelector::FormCreate() {
    StatusBar1->SetSimpleText(DirectoryListBox1->Directory());
    // The first reading of the file list fills it and runs FileListBox1Click once.
    lblNumberOfFiles->SetCaption(msg::kNumberOfFiles + std::to_string(FileListBox1->Count()));
    lblNumSelected->SetCaption(msg::kNumberAdded + std::to_string(0));
    lblRunningTime->SetCaption(std::to_string(0) + msg::kSeconds);
    for (TBitBtn* button : {btnClearSelection, btnClear, btnAdd, btnAddAll, btnShow})
        button->setEnabled(false);
    // Last, so that each stored setting fires its control's event on the finished window.
    LoadSettings();
}

// A failed save raises out of here and keeps the window open.
void TfrmSelector::FormClose() { SaveSettings(); }

void TfrmSelector::DirectoryListBox1Change() {
    StatusBar1->SetSimpleText(DirectoryListBox1->Directory());
}

void TfrmSelector::cbEnableTimerClick() {
    const bool on = cbEnableTimer->Checked();
    seRunningTime->setEnabled(on);
    Label2->setVisible(on);
    lblRunningTime->setVisible(on);
    GroupBox3->resize(GroupBox3->width(), on ? 77 : 46);
}

void TfrmSelector::btnExitClick() {
    try {
        Close();
    } catch (...) {
        showMessage(msg::kErrorOnClosing);
    }
}

void TfrmSelector::btnAboutClick() {
    TAboutBox* const previous = AboutBox;
    auto* box = new TAboutBox(this);
    AboutBox = box;
    try {
        box->ShowModal();
    } catch (...) {
        // The failure is dropped; the reference goes back to a box that still exists.
        AboutBox = previous;
        delete box;
    }
}
