// The selection window as built: layout, tab order, hints, state after start-up, the options
// group, Exit and About, and the accelerators on the real window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QtTest/QTest>

#include "about/TAboutBox.h"
#include "base/Exceptions.h"
#include "base/Messages.h"
#include "platform/controls/ClassicLook.h"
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
#include "tests/selection/SelectorFixture.h"

namespace {
using SelectorWindow = SelectorFixture;

struct Placement {
    const char* name;
    QWidget* TfrmSelector::*control;
};

// Tries button, group box and label in that order and returns an empty string for other widgets,
// such as the list boxes, the drive combo box or the status bar. It serves both the caption checks
// and the trace texts that name a failing control.
QString captionOf(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return {};
}

// Waits for an accelerator, which acts a moment after its key. The wait ends as soon as the
// effect is seen; the bound only matters on a badly loaded machine.
template <class F>
bool eventually(F&& done) {
    // The limit is in milliseconds. qWaitFor keeps processing events between its looks at the
    // condition, which is what lets a queued shortcut or close be delivered at all, and it returns
    // false if the condition still does not hold when the time is up.
    return QTest::qWaitFor(std::forward<F>(done), 10000);
}

// Closes the next About box once it is on screen. The box runs its own loop, so this polls from
// a timer of that loop instead of waiting inside it.
class AboutBoxCloser {
public:
    // Remembers which box the global points to at this moment, so the closer must be created
    // before the click or key that opens the new one. A hidden box left over from an earlier click
    // is then not mistaken for it.
    AboutBoxCloser() : before_(AboutBox) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            // Three cases wait for the next tick: the global still names the old box, it names
            // none, or the new box has been created but is not yet on screen. Closing in that last
            // case would come before the box is shown and could leave it open with nobody to close
            // it.
            if (AboutBox == before_ || !AboutBox || !AboutBox->isVisible()) return;
            // The timer stops first so that the box is closed once, and the box is noted before
            // the close so that it can be read as soon as the modal loop returns.
            poll_.stop();
            closed_ = AboutBox;
            AboutBox->close();
        });
        // A tick every 5 ms. The timer is served by whichever event loop is running, so it also
        // fires inside the modal loop while the calling test is blocked in its click.
        poll_.start(5);
    }
    // Null until a new box has been caught. The pointer is not owned here: the box outlives its
    // closer, and the tests go on to compare it with AboutBox and look at its visibility.
    TAboutBox* closed() const { return closed_; }

private:
    TAboutBox* before_;
    TAboutBox* closed_ = nullptr;
    QTimer poll_;
};
}  // namespace

// Each row of the table gives a control, the parent it must have, its rectangle relative to that
// parent and its caption. The numbers are therefore not window coordinates: Label3 at x 68 in
// GroupBox2, which starts at 332, lies at 400 in the client area.
TEST_F(SelectorWindow, ControlsSitWhereTheLayoutPutsThem) {
    open();
    QWidget* client = form->GroupBox1->parentWidget();
    EXPECT_EQ(client->size(), QSize(496, 391));
    struct Row {
        QWidget* control;
        QWidget* parent;
        QRect bounds;  // empty size: the label sizes itself
        QString caption;
    };
    // An empty caption means that the text is not compared, not that it must be empty. The count
    // labels, for instance, already hold text after start-up.
    const Row rows[] = {
        {form->GroupBox1, client, {0, 0, 496, 372}, "  Select Files  "},
        {form->Label5, form->GroupBox1, {162, 112, 0, 0}, "Files Added to slide show :--"},
        {form->DriveComboBox1, form->GroupBox1, {10, 24, 140, 19}, ""},
        {form->FileListBox1, form->GroupBox1, {8, 184, 140, 181}, ""},
        {form->DirectoryListBox1, form->GroupBox1, {8, 56, 140, 121}, ""},
        {form->lbSelectedPics, form->GroupBox1, {160, 128, 245, 173}, ""},
        {form->btnAdd, form->GroupBox1, {160, 308, 75, 25}, "A&dd"},
        {form->btnClearSelection, form->GroupBox1, {414, 230, 75, 25}, "&Clear All"},
        {form->BitBtn1, form->GroupBox1, {414, 128, 75, 25}, "&Open list"},
        {form->BitBtn2, form->GroupBox1, {414, 164, 75, 23}, "Sa&ve list"},
        {form->btnAddAll, form->GroupBox1, {160, 340, 75, 25}, "Add A&ll"},
        {form->btnClear, form->GroupBox1, {414, 196, 75, 25}, "Clea&r"},
        {form->StatusBar1, client, {0, 372, 496, 19}, ""},
        {form->GroupBox2, client, {332, 10, 155, 111}, "  Slide Show Options  "},
        {form->Label3, form->GroupBox2, {68, 86, 0, 0}, "seconds"},
        {form->cbAutoRepeat, form->GroupBox2, {14, 20, 133, 17}, "&Autorepeat slide show"},
        {form->cbShrinkToScreen, form->GroupBox2, {14, 42, 135, 17}, "Shri&nk image to screen"},
        {form->seRunningTime, form->GroupBox2, {14, 82, 51, 22}, ""},
        {form->cbEnableTimer, form->GroupBox2, {14, 64, 125, 17}, "&Enable slide timer :-"},
        {form->btnShow, client, {296, 310, 75, 50}, "&Show"},
        {form->btnAbout, client, {414, 309, 75, 25}, "A&bout"},
        {form->btnExit, client, {414, 340, 75, 25}, "E&xit"},
        {form->GroupBox3, client, {160, 24, 169, 77}, "  Selection Details  "},
        {form->lblNumberOfFiles, form->GroupBox3, {5, 16, 0, 0}, ""},
        {form->lblNumSelected, form->GroupBox3, {5, 29, 0, 0}, ""},
        {form->lblRunningTime, form->GroupBox3, {25, 56, 0, 0}, ""},
        {form->Label2, form->GroupBox3, {5, 43, 0, 0}, "Total Show Running Time :-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->metaObject()->className() +
                     (" " + captionOf(row.control)).toStdString());
        EXPECT_EQ(row.control->parentWidget(), row.parent);
        // A QRect without width and height counts as empty, so for a label only the top left
        // corner is fixed, together with a height of exactly one line of its font. The width is
        // left open because it depends on the text.
        if (row.bounds.isEmpty()) {
            EXPECT_EQ(row.control->pos(), row.bounds.topLeft());
            EXPECT_EQ(row.control->height(), row.control->fontMetrics().height());
        } else {
            EXPECT_EQ(row.control->geometry(), row.bounds);
        }
        if (!row.caption.isEmpty()) {
            EXPECT_EQ(captionOf(row.control), row.caption);
        }
    }
    // The three groups and buttons of the window lie over the first group.
    const QObjectList& children = client->children();
    // Qt stacks sibling widgets in the order of the children list, with later ones on top. A lower
    // index for GroupBox1 thus means that it is painted underneath and that clicks reach the
    // controls lying over it.
    EXPECT_LT(children.indexOf(form->GroupBox1), children.indexOf(form->GroupBox2));
    EXPECT_LT(children.indexOf(form->GroupBox1), children.indexOf(form->btnShow));
}

TEST_F(SelectorWindow, LabelsSizeThemselvesKeepingTheirLeftEdge) {
    open();
    const int left = form->lblRunningTime->x();
    // The long text is set first so that the next caption has to shrink the label. A label that
    // only ever grew would keep its left edge but fail the width checks below.
    form->lblRunningTime->SetCaption("600 minutes 0 seconds");
    const int wide = form->lblRunningTime->width();
    form->lblRunningTime->SetCaption("0 seconds");
    EXPECT_EQ(form->lblRunningTime->x(), left);
    EXPECT_LT(form->lblRunningTime->width(), wide);
    EXPECT_EQ(form->lblRunningTime->width(),
              form->lblRunningTime->fontMetrics().horizontalAdvance("0 seconds"));
}

// The counts hold six digits, the running time of as many entries at the longest time, and every
// label stays inside its group box's border.
TEST_F(SelectorWindow, LabelsStayInsideTheirGroupBoxesWithSixDigitCounts) {
    open();
    form->lblNumberOfFiles->SetCaption(msg::kNumberOfFiles + std::string("999999"));
    form->lblNumSelected->SetCaption(msg::kNumberAdded + std::string("999999"));
    // 5999994 is 999999 times 6, so the text stands for six digits' worth of entries at six
    // minutes each.
    form->lblRunningTime->SetCaption("5999994" + std::string(msg::kMinutes) + "0" + msg::kSeconds);
    int measured = 0;
    for (TGroupBox* box : {form->GroupBox1, form->GroupBox2, form->GroupBox3}) {
        // The area within the frame, taken in by the frame width on all four sides. Label
        // positions are relative to the same box, so the two can be compared directly.
        const QRect inside = box->rect().adjusted(TGroupBox::kFrameWidth, TGroupBox::kFrameWidth,
                                                  -TGroupBox::kFrameWidth, -TGroupBox::kFrameWidth);
        for (TLabel* label : box->findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            // QRect::right() is the last column inside the rectangle, not the one after it, so
            // equal values still mean that the label fits.
            EXPECT_LE(label->geometry().right(), inside.right());
            // This sum is the first row below the text, one more than the last row it uses, hence
            // the + 1 on the other side. A label at y 56 with 13 rows of text uses rows 56 to 68:
            // the sum is 69, which passes when the last inner row is 68 or more.
            EXPECT_LE(label->y() + label->fontMetrics().ascent() + label->fontMetrics().descent(),
                      inside.bottom() + 1);
            ++measured;
        }
    }
    // One label in GroupBox1, one in GroupBox2 and four in GroupBox3. Without this count the loops
    // would also pass if the search found no labels. A label added to one of these boxes needs the
    // number raised.
    EXPECT_EQ(measured, 6);
    // The counts keep the window's size of face, narrower only.
    EXPECT_EQ(form->lblNumSelected->font().pixelSize(), form->font().pixelSize());
}

TEST_F(SelectorWindow, TabOrderFollowsTheGroupsThenTheWindowButtons) {
    open();
    // The spin edit is listed by its inner editor, since that is the widget that takes the focus
    // on the way round. The buttons that are disabled at start-up belong here too, because the
    // walk looks at the focus policy and not at the enabled state.
    const std::vector<QWidget*> expected = {
        form->DriveComboBox1, form->DirectoryListBox1, form->FileListBox1,
        form->btnAdd,         form->btnAddAll,         form->BitBtn1,
        form->BitBtn2,        form->btnClear,          form->btnClearSelection,
        form->cbAutoRepeat,   form->cbShrinkToScreen,  form->seRunningTime->editor(),
        form->cbEnableTimer,  form->btnShow,           form->btnAbout,
        form->btnExit};
    std::vector<QWidget*> order;
    QWidget* w = form->DriveComboBox1;
    do {
        // Keeps only real tab stops: the policy must include tabbing, a widget that hands its
        // focus on to a proxy is passed over, and so is anything that belongs to another window.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->window() == form)
            order.push_back(w);
        // The focus chain is a ring, so the walk ends on returning to the first control. The limit
        // of 40 stops it if too many tab stops are collected before that, and the comparison then
        // fails instead of the test hanging.
        w = w->nextInFocusChain();
    } while (w != form->DriveComboBox1 && order.size() < 40);
    EXPECT_EQ(order, expected);
    // The slide list takes the focus by mouse only.
    EXPECT_EQ(form->lbSelectedPics->focusPolicy(), Qt::ClickFocus);
}

TEST_F(SelectorWindow, HintsAreGivenLineByLineOnTheListedControlsOnly) {
    open();
    const std::pair<QWidget*, QString> hinted[] = {
        {form->FileListBox1, "Select files from here to place in your slide show!"},
        {form->lbSelectedPics, "Files in here are ready for a slide show!"},
        {form->btnAdd, "Add the \nselected files"},
        {form->btnAddAll, "Add all files in current \ndirectory to slide show"},
        {form->btnClear, "Clear added images\nthat are currently selected"},
        {form->btnClearSelection, "Clear all currently\nadded files"},
        {form->BitBtn1, "Open slide show list\npreviously saved using\nthe 'save' option."},
        {form->BitBtn2, "Save Slide Show list\nto a text file on disk"},
        {form->btnShow, "Click here to start \nthe slide show!"},
    };
    int withHint = 0;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) ++withHint;
    // Counts the hints on all descendants of the window. Together with the loop below, which
    // checks each listed control, an equal count proves that no other control has one, so a new
    // hint must be added to the table.
    EXPECT_EQ(withHint, int(std::size(hinted)));
    for (const auto& [control, hint] : hinted) EXPECT_EQ(control->toolTip(), hint);
}

TEST_F(SelectorWindow, FontsAndColoursThatDiffer) {
    open();
    EXPECT_EQ(form->Label5->font().pixelSize(), 11);
    EXPECT_EQ(form->Label5->FontColor(), QColor(Qt::black));
    EXPECT_EQ(form->lbSelectedPics->font().pixelSize(), 8);
    EXPECT_EQ(form->btnShow->font().pixelSize(), 13);
    EXPECT_TRUE(form->btnShow->font().bold());
    // A point is 1/72 inch, so 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    EXPECT_EQ(form->font().pixelSize(), 11);  // 8 points at 96 dots per inch
    // "MS Sans Serif" is drawn by the metric-compatible font.
    EXPECT_EQ(QFontInfo(form->font()).family(), "Liberation Sans");
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(form->lbSelectedPics->Color(), QColor(192, 192, 192));
    // Whole rows only: 13 rows of 13 px inside the frame.
    EXPECT_EQ(form->lbSelectedPics->viewport()->height() % TSlideListBox::ItemHeight, 0);
}

TEST_F(SelectorWindow, EachPictureButtonHasItsTwoImageGlyph) {
    open();
    // The number is the side of the square glyph in pixels. Only the Exit button has one of 18;
    // the others have 16.
    const std::pair<TBitBtn*, int> buttons[] = {{form->btnAdd, 16},   {form->btnAddAll, 16},
                                                {form->btnClear, 16}, {form->btnClearSelection, 16},
                                                {form->BitBtn1, 16},  {form->BitBtn2, 16},
                                                {form->btnShow, 16},  {form->btnAbout, 16},
                                                {form->btnExit, 18}};
    for (const auto& [button, size] : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->enabledGlyph().size(), QSize(size, size));
        EXPECT_EQ(button->disabledGlyph().size(), QSize(size, size));
        // The disabled image is grey and white only, around the transparent corner colour.
        const QImage disabled = button->disabledGlyph().toImage();
        int drawn = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor colour = disabled.pixelColor(x, y);
                // Fully transparent pixels are background and may have whatever colour value is
                // stored under them, so only the others are held to grey or white.
                if (colour.alpha() == 0) continue;
                ++drawn;
                EXPECT_TRUE(colour == QColor(128, 128, 128) || colour == QColor(Qt::white));
            }
        }
        // A wholly transparent image would pass the colour check without a single comparison, so
        // at least one drawn pixel is required.
        EXPECT_GT(drawn, 0);
        // The bottom left pixel must belong to the transparent background.
        EXPECT_EQ(disabled.pixelColor(0, size - 1).alpha(), 0);
    }
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST_F(SelectorWindow, StartUpFillsTheLabelsAndDisablesTheListButtons) {
    // Three of the four files count as pictures: the text file is left out, and the upper case
    // extension is accepted.
    files({"a.jpg", "b.JPEG", "c.bmp", "notes.txt"});
    open();
    EXPECT_EQ(form->StatusBar1->SimpleText(), folderPath);
    EXPECT_EQ(form->lblNumberOfFiles->text(), "Number of available files : 3");
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 0");
    EXPECT_EQ(form->lblRunningTime->text(), "0 seconds");
    // The file list was read (and its handler ran) before the buttons were disabled.
    for (QWidget* off :
         {(QWidget*)form->btnClearSelection, (QWidget*)form->btnClear, (QWidget*)form->btnAdd,
          (QWidget*)form->btnAddAll, (QWidget*)form->btnShow, (QWidget*)form->BitBtn2})
        EXPECT_FALSE(off->isEnabled()) << captionOf(off).toStdString();
    // Opening a saved list needs no entries and no files in the folder, so this button is the one
    // list button that stays enabled.
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->cbAutoRepeat->Checked());
    EXPECT_EQ(form->seRunningTime->Text(), "0");
    EXPECT_EQ(form->GroupBox3->height(), 77);
    // isVisibleTo asks whether the label would be seen if the window were shown. It gives a useful
    // answer here although the test never calls show().
    EXPECT_TRUE(form->lblRunningTime->isVisibleTo(form));
    EXPECT_TRUE(boxes.shown.empty());

    // Add and Add All come back with the next word from the file list.
    form->seRunningTime->SetValue(5);
    // The value went from 0 to 5, and that change alone enables both buttons again, with no file
    // selected.
    EXPECT_TRUE(form->btnAdd->isEnabled());
    EXPECT_TRUE(form->btnAddAll->isEnabled());
}

namespace {
// Notes, at each reading of the file list during start-up, what start-up has done so far.
class RecordingStartUp : public TfrmSelector {
public:
    std::vector<std::string> seen;
    void FormCreate() override {
        // The wrapper has to be in place before the base FormCreate runs, because that is when the
        // list is read. It notes the state, calls the handler it replaced and notes the state
        // again, so the handler's own effect can be told from what came before it.
        const auto handler = FileListBox1->OnChange;
        FileListBox1->OnChange = [this, handler] {
            seen.push_back("read; status '" + StatusBar1->SimpleText() + "', added '" +
                           lblNumSelected->Caption() + "'");
            handler();
            seen.push_back(std::string("handled; add ") + (btnAdd->isEnabled() ? "on" : "off"));
        };
        // The original handler is put back afterwards, so seen holds the readings of start-up
        // only.
        TfrmSelector::FormCreate();
        FileListBox1->OnChange = handler;
    }
};
}  // namespace

TEST_F(SelectorWindow, StartUpFillsTheStatusBarThenReadsTheFilesThenDisablesTheButtons) {
    files({"a.jpg"});
    RecordingStartUp* window = openIn<RecordingStartUp>(folderPath);
    // Exactly one reading is expected. At that time the status bar is already filled and the count
    // label still empty, and the handler leaves Add enabled.
    EXPECT_EQ(window->seen, (std::vector<std::string>{"read; status '" + folderPath + "', added ''",
                                                      "handled; add on"}));
    // The record above shows Add enabled after the handler, so finding it disabled now proves that
    // the disabling came later.
    EXPECT_FALSE(window->btnAdd->isEnabled());
    EXPECT_EQ(window->lblNumberOfFiles->text(), "Number of available files : 1");
}

TEST_F(SelectorWindow, AtTheRootTheStatusBarShowsTheTrailingDelimiter) {
    openIn("/");
    // The root is the one folder shown here with a delimiter at its end; moving on to the test
    // folder shows its path without one.
    EXPECT_EQ(form->StatusBar1->SimpleText(), "/");
    form->DirectoryListBox1->SetDirectory(folderPath);
    EXPECT_EQ(form->StatusBar1->SimpleText(), folderPath);
}

TEST_F(SelectorWindow, AFolderChangeEntersItTellsTheFileListThenFiresTheChangeEvent) {
    std::filesystem::create_directory(folder / "Sub");
    writeFile(folder / "Sub/x.jpg", "");
    open();
    struct Seen {
        std::string event, cwd, fileListFolder, statusBar;
    };
    std::vector<Seen> seen;
    auto record = [&](const char* event) {
        // realPath(".") resolves the current directory of the process, so the record tells whether
        // the folder had really been entered when the event fired.
        seen.push_back({event, realPath("."), form->FileListBox1->Directory(),
                        form->StatusBar1->SimpleText()});
    };
    // Both replacements record before they call the form's own handler. What is noted is thus the
    // state in which the event arrived, not what the handler made of it.
    form->FileListBox1->OnChange = [&] {
        record("files");
        form->FileListBox1Click();
    };
    form->DirectoryListBox1->OnChange = [&] {
        record("folder");
        form->DirectoryListBox1Change();
    };
    const std::string sub = folderPath + "/Sub";
    form->DirectoryListBox1->SetDirectory(sub);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].event, "files");
    EXPECT_EQ(seen[0].cwd, sub);
    EXPECT_EQ(seen[0].fileListFolder, sub);
    // The files event comes while the status bar still shows the old folder: the process and the
    // file list have moved already, but only the folder event that follows updates the bar.
    EXPECT_EQ(seen[0].statusBar, folderPath);
    EXPECT_EQ(seen[1].event, "folder");
    EXPECT_EQ(form->StatusBar1->SimpleText(), sub);
    EXPECT_EQ(form->lblNumberOfFiles->text(), "Number of available files : 1");
    EXPECT_TRUE(form->btnAdd->isEnabled());

    // The folder shown again, or an empty text: nothing moves, nothing fires.
    seen.clear();
    form->DirectoryListBox1->SetDirectory(sub);
    form->DirectoryListBox1->SetDirectory(sub + "/");
    form->DirectoryListBox1->SetDirectory("");
    EXPECT_TRUE(seen.empty());
}

TEST_F(SelectorWindow, AFolderThatCannotBeEnteredIsReportedAndBothListsStay) {
    files({"a.jpg"});
    open();
    writeFile(folder / "plain", "");
    // Two different failures: a path that does not exist, and one that exists but is a file. The
    // file is written after the window opened, so neither list was read with it present.
    for (const std::string& bad : {folderPath + "/gone", folderPath + "/plain"}) {
        SCOPED_TRACE(bad);
        // Emptied for each path so that the count below means one box for this attempt.
        boxes.shown.clear();
        guarded([&] { form->DirectoryListBox1->SetDirectory(bad); });
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
        // After the failure the folder list, the file list and the current directory of the
        // process must still agree on the old folder. Moving just one of them would make later
        // relative paths refer to a folder that is not shown.
        EXPECT_EQ(form->DirectoryListBox1->Directory(), folderPath);
        EXPECT_EQ(form->FileListBox1->Directory(), folderPath);
        EXPECT_EQ(realPath("."), folderPath);
        EXPECT_EQ(form->FileListBox1->Count(), 1);
    }
    // The box still held here is that of the last round, the path that names a plain file.
    EXPECT_EQ(boxes.shown[0].text, "Path not found.");
}

TEST_F(SelectorWindow, EnterOnAFolderRemovedMeanwhileLeavesTheHighlightOnTheFolderShown) {
    std::filesystem::create_directory(folder / "gone");
    open();
    TDirectoryListBox* folders = form->DirectoryListBox1;
    const int shown = folders->currentFolderRow();
    // Subfolders follow the row of the folder shown, so the next row is the one to be removed. The
    // check makes sure that the key press below really acts on it.
    ASSERT_EQ(folders->rowFolder(shown + 1), folderPath + "/gone");
    // Removed on disk only. The list has not been read again and still offers the row.
    std::filesystem::remove(folder / "gone");
    folders->setCurrentRow(shown + 1);
    QTest::keyClick(folders, Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(folders->Directory(), folderPath);
    EXPECT_EQ(folders->currentRow(), shown);
    // Qt keeps the current row and the selection apart, so both have to be back on the folder
    // shown for the highlight to be right.
    EXPECT_TRUE(folders->item(shown)->isSelected());
}

TEST_F(SelectorWindow, TheTimerOptionShowsOrHidesTheRunningTime) {
    open();
    form->cbEnableTimer->SetChecked(true);
    EXPECT_TRUE(form->seRunningTime->isEnabled());
    EXPECT_TRUE(form->Label2->isVisibleTo(form));
    EXPECT_TRUE(form->lblRunningTime->isVisibleTo(form));
    EXPECT_EQ(form->GroupBox3->height(), 77);
    form->cbEnableTimer->SetChecked(false);
    EXPECT_FALSE(form->seRunningTime->isEnabled());
    EXPECT_FALSE(form->Label2->isVisibleTo(form));
    EXPECT_FALSE(form->lblRunningTime->isVisibleTo(form));
    // The box loses 31 pixels, 77 - 46, and so ends below the second count at y 29. The two labels
    // hidden with it start at y 43 and 56 and would not fit in the shorter box.
    EXPECT_EQ(form->GroupBox3->height(), 46);
    EXPECT_EQ(form->GroupBox3->width(), 169);
}

TEST_F(SelectorWindow, ItsOwnFrameMovesMinimisesAndClosesFromTheIconButNeverResizes) {
    open();
    form->show();
    // The size follows from the parts: 3 + 496 + 3 = 502 across, and 22 + 391 + 3 = 416 down. The
    // caption bar fills rows 3 to 20, one row is left free, and the client area starts at 22.
    // Equal minimum and maximum sizes are what rule out resizing.
    EXPECT_EQ(form->minimumSize(), QSize(502, 416));
    EXPECT_EQ(form->maximumSize(), QSize(502, 416));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    TGradientCaption* bar = form->RxGradientCaption1;
    EXPECT_EQ(bar->geometry(), QRect(3, 3, 496, 18));
    EXPECT_EQ(form->GroupBox1->parentWidget()->geometry(), QRect(3, 22, 496, 391));
    QStringList menu;
    for (QAction* action : bar->systemMenu()->actions())
        if (!action->isSeparator()) menu << action->text();
    EXPECT_EQ(menu, QStringList({"&Move", "Mi&nimize", "&Close\tAlt+F4"}));

    // Active: 64 bands from the window-text colour to the active-caption colour; inactive: plain.
    bar->SetActive(true);
    QImage image = bar->grab().toImage();
    QSet<QRgb> bands;
    for (int x = 0; x < image.width(); ++x) bands.insert(image.pixel(x, 0));
    // The set holds each colour of the top row once, so its size is the number of different bands,
    // however wide each one is.
    EXPECT_EQ(bands.size(), TGradientCaption::kGradientBands);
    EXPECT_EQ(image.pixelColor(0, 0), sysColor::WindowText());
    EXPECT_EQ(image.pixelColor(image.width() - 1, 0), sysColor::ActiveCaption());
    bar->SetActive(false);
    image = bar->grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), sysColor::InactiveCaption());
    // Row 17 is the last of the 18 rows. Taking the opposite corner as well shows that the plain
    // colour reaches across the bar.
    EXPECT_EQ(image.pixelColor(image.width() - 1, 17), sysColor::InactiveCaption());

    // Dragging the bar moves the window (here, with no window manager, by itself).
    const QPoint before = form->pos();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 9));
    // A move event names no button as its cause but lists the left one as held down, which is what
    // makes it a drag. From (200, 9) to (250, 29) is a shift of (50, 20), the distance the window
    // must have moved.
    QMouseEvent drag(QEvent::MouseMove, QPointF(250, 29), bar->mapToGlobal(QPointF(250, 29)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(250, 29));
    EXPECT_EQ(form->pos(), before + QPoint(50, 20));

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->minimizeRect().center());
    EXPECT_TRUE(form->isMinimized());
    form->showNormal();

    // The icon opens the menu; while it is open the mouse goes to the menu: a single click on
    // the icon closes the menu, the second click of a double-click closes the window.
    const QPoint icon = bar->iconRect().center();
    auto clickOnMenu = [&](QEvent::Type type) {
        // The local point lies outside the menu while the global one lies on the icon. This
        // imitates a click on the icon that is delivered to the open menu because a popup receives
        // the mouse input.
        QMouseEvent click(type, QPointF(-5, -5), bar->mapToGlobal(QPointF(icon)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar->systemMenu(), &click);
    };
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, icon);
    ASSERT_TRUE(bar->systemMenu()->isVisible());
    clickOnMenu(QEvent::MouseButtonPress);
    EXPECT_FALSE(bar->systemMenu()->isVisible());
    // Gives a close that might have been queued the chance to run, so that the check after it
    // really shows that a single click leaves the window open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, icon);
    clickOnMenu(QEvent::MouseButtonDblClick);
    EXPECT_FALSE(bar->systemMenu()->isVisible());
    // Waits, because the window need not be gone yet when the double-click event returns.
    EXPECT_TRUE(eventually([&] { return !form->isVisible(); }));
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(SelectorWindow, TheCloseButtonEndsTheProgram) {
    open();
    form->show();
    TGradientCaption* bar = form->RxGradientCaption1;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->closeRect().center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(SelectorWindow, AcceleratorsActOnTheRealWindow) {
    // Written in reverse order on purpose: the first entry checked below is a.jpg, so the list is
    // sorted by name and does not follow the order of creation.
    files({"b.jpg", "a.jpg"});
    open();
    form->show();
    form->activateWindow();
    // Shortcuts of a window work only while it is the active one, so no key is sent before that.
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == form; }));

    // Add and Add All wait for a word from the file list or the running time.
    form->seRunningTime->SetValue(1);
    // Alt+L: Add All.
    QTest::keyClick(form, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(eventually([&] { return form->lbSelectedPics->Count() == 2; }));
    EXPECT_EQ(form->lbSelectedPics->Item(0), folderPath + "/a.jpg");

    // Alt+D: Add, with nothing selected.
    QTest::keyClick(form, Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(eventually([&] { return !boxes.shown.empty(); }));
    EXPECT_EQ(boxes.shown[0].text, "Select files first...");
    EXPECT_EQ(form->lbSelectedPics->Count(), 2);

    // Alt+E: the check box, with its click event.
    QTest::keyClick(form, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(eventually([&] { return form->cbEnableTimer->Checked(); }));
    EXPECT_TRUE(form->seRunningTime->isEnabled());

    // Alt+B: a new About box, shown modally and closed from inside its loop.
    {
        // Must exist before the key is sent. The box opens while events are being processed in the
        // wait below, and that wait cannot go on until the box has been closed from within its own
        // loop.
        AboutBoxCloser closer;
        QTest::keyClick(form, Qt::Key_B, Qt::AltModifier);
        ASSERT_TRUE(eventually([&] { return closer.closed() && !closer.closed()->isVisible(); }));
        // Closing only hides the box: the global still points to it, and the window is still its
        // parent.
        EXPECT_EQ(AboutBox, closer.closed());
        EXPECT_EQ(AboutBox->parent(), form);
    }

    // Alt+X: the window closes and the program ends.
    form->activateWindow();
    // The modal box had taken the activation, so the test waits for the window to get it back
    // before the last shortcut.
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == form; }));
    QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(eventually([&] { return !form->isVisible(); }));
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(SelectorWindow, EnterClicksTheFocusedButtonAsSpaceDoes) {
    files({"b.jpg", "a.jpg"});
    open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == form; }));
    form->seRunningTime->SetValue(1);  // Add and Add All wait for a word from the spin edit

    // The rows build on each other. Starting from an empty list with two files in the folder, the
    // count goes 2, 4, 0, 2: adding the same files again keeps the duplicates, and the clear
    // starts the last row afresh. Changing the order changes the expected numbers.
    const struct {
        TBitBtn* button;
        Qt::Key key;
        int entriesAfter;
    } rows[] = {
        {form->btnAddAll, Qt::Key_Return, 2},
        {form->btnAddAll, Qt::Key_Enter, 4},  // the keypad's
        {form->btnClearSelection, Qt::Key_Return, 0},
        {form->btnAddAll, Qt::Key_Space, 2},
    };
    for (const auto& row : rows) {
        row.button->setFocus();
        // A button that is disabled cannot take the focus, so this also shows that the earlier
        // rows left the button usable.
        ASSERT_TRUE(eventually([&] { return row.button->hasFocus(); }));
        // The key goes to the widget that has the focus, not to the button directly. The keypad's
        // Enter is a key code of its own in Qt and carries the keypad modifier.
        QTest::keyClick(QApplication::focusWidget(), row.key,
                        row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(form->lbSelectedPics->Count(), row.entriesAfter)
            << row.button->text().toStdString();
    }
}

TEST_F(SelectorWindow, EachAboutClickLeavesOneMoreHiddenBox) {
    open();
    TAboutBox* first = nullptr;
    {
        AboutBoxCloser closer;
        // click() returns only after the modal loop has ended, so the closer already holds the box
        // on the next line.
        form->btnAbout->click();
        first = closer.closed();
    }
    ASSERT_NE(first, nullptr);
    {
        // A second closer, because each one catches a single box. Created now, it takes the first
        // box as the old one and waits for a different pointer.
        AboutBoxCloser closer;
        form->btnAbout->click();
        EXPECT_NE(closer.closed(), first);
    }
    EXPECT_NE(AboutBox, first);
    const auto boxesOwned = form->findChildren<TAboutBox*>(Qt::FindDirectChildrenOnly);
    // Both boxes remain children of the window, which owns them, so they last until the window is
    // destroyed.
    EXPECT_EQ(boxesOwned.size(), 2);
    for (TAboutBox* box : boxesOwned) EXPECT_FALSE(box->isVisible());
}

namespace {
// Stands in for a window whose settings cannot be written. FormClose throws as long as fail is
// set; once it is cleared the override returns without calling the base version, so this test does
// not depend on a real store.
class FailingToClose : public TfrmSelector {
public:
    bool fail = true;
    void FormClose() override {
        if (fail) throw ERegistryException("Failed to set data for 'Dir'");
    }
};
}  // namespace

TEST_F(SelectorWindow, ExitThatFailsToCloseSaysSoAndStaysOpen) {
    FailingToClose* window = openIn<FailingToClose>(folderPath);
    window->show();
    window->btnExit->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The Exit button reports its own text in a box without an icon, not the message of the
    // exception that was thrown.
    EXPECT_EQ(boxes.shown[0].text, "Error Here on closing");
    EXPECT_EQ(boxes.shown[0].caption, "Pixane");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    EXPECT_TRUE(window->isVisible());
    // The failed close must not have asked the program to end, or the window would stay open in an
    // application that is already stopping.
    EXPECT_FALSE(Application->Terminated());
    // With the cause gone, the same button closes the window, which shows that the failure left
    // nothing behind that blocks a second try.
    window->fail = false;
    window->btnExit->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Application->Terminated());
}
