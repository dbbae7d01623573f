// The slide list's handlers: Add, Add All, Clear, Clear All, the file list's handler, the
// running-time text and the buttons and colours that follow the list.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/controls/TBitBtn.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TLabel.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "tests/selection/SelectorFixture.h"

namespace {
using Entries = std::vector<std::string>;

// Most tests call the handlers directly, so a disabled button doesn't stop them, unlike a real
// click.
class SlideList : public SelectorFixture {
protected:
    Entries entries() const { return form->lbSelectedPics->Items(); }
    // The form an entry takes for a file in an ordinary folder; at the root the delimiter is
    // doubled.
    std::string at(const std::string& name) const { return folderPath + "/" + name; }
    // Rows count from 0 in the order shown, and rows selected earlier stay selected.
    void selectFiles(std::initializer_list<int> rows) {
        for (int row : rows) form->FileListBox1->SetSelected(row, true);
    }
    // The buttons that need a non-empty list, in one word: all on, all off, or mixed.
    std::string listButtons() const {
        // These four have to change together, so "mixed" always means that one of them was missed.
        const bool states[] = {form->btnClear->isEnabled(), form->btnClearSelection->isEnabled(),
                               form->btnShow->isEnabled(), form->BitBtn2->isEnabled()};
        if (std::all_of(std::begin(states), std::end(states), [](bool b) { return b; }))
            return "on";
        if (std::none_of(std::begin(states), std::end(states), [](bool b) { return b; }))
            return "off";
        return "mixed";
    }
    // For an empty list only the background and the label are checked, not the list's font colour.
    void expectFilledColours(bool filled) {
        if (filled) {
            EXPECT_EQ(form->lbSelectedPics->Color(), QColor(0, 128, 128));
            EXPECT_EQ(form->lbSelectedPics->FontColor(), QColor(255, 255, 0));
            EXPECT_EQ(form->Label5->FontColor(), QColor(255, 0, 0));
        } else {
            EXPECT_EQ(form->lbSelectedPics->Color(), QColor(192, 192, 192));
            EXPECT_EQ(form->Label5->FontColor(), QColor(0, 0, 0));
        }
    }
};
}  // namespace

TEST_F(SlideList, AddAppendsTheSelectedFilesInListOrderAndLeavesNoSelection) {
    files({"c.jpg", "B.bmp", "a.JPG"});
    open();
    // The order ignores case: sorted by bytes, "B.bmp" would come before "a.JPG". The row numbers
    // below rely on this.
    ASSERT_EQ(form->FileListBox1->Items(), (Entries{"a.JPG", "B.bmp", "c.jpg"}));
    // Row 2 is selected before row 0, yet a.JPG is added first, so list order counts and not the
    // order of selecting.
    selectFiles({2, 0});
    form->btnAddClick();
    EXPECT_EQ(entries(), (Entries{at("a.JPG"), at("c.jpg")}));
    EXPECT_EQ(form->FileListBox1->SelCount(), 0);
    // Add depends on the folder having files, not on a selection, which is why it can be used with
    // nothing selected.
    EXPECT_TRUE(form->btnAdd->isEnabled());
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 2");
    EXPECT_EQ(listButtons(), "on");
    expectFilledColours(true);

    // The same file again: a second entry.
    selectFiles({0});
    form->btnAddClick();
    EXPECT_EQ(entries(), (Entries{at("a.JPG"), at("c.jpg"), at("a.JPG")}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SlideList, AddWithNothingSelectedSaysSoAndChangesNothing) {
    files({"a.jpg"});
    open();
    // Changing the spin edit runs the handler that fills the file count, so the text kept next is
    // a real count.
    form->seRunningTime->SetValue(3);
    const QString files = form->lblNumberOfFiles->text();
    int changes = 0;
    // Replaces the form's own handler for the rest of the test, so the count covers just what Add
    // itself causes.
    form->FileListBox1->OnChange = [&] { ++changes; };
    form->btnAddClick();
    ASSERT_EQ(boxTexts(), std::vector<QString>{"Select files first..."});
    EXPECT_EQ(boxes.shown[0].caption, "Pixane");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(changes, 0);  // the file list was not read again
    EXPECT_EQ(form->lblNumberOfFiles->text(), files);
    EXPECT_EQ(listButtons(), "off");
}

// Nothing is selected by the test itself: the mouse events both select row 1 and trigger the add.
TEST_F(SlideList, DoubleClickAddsTheSelection) {
    files({"a.jpg", "b.jpg"});
    open();
    // The rows need a laid-out window before visualRect can give a usable position for the click.
    form->show();
    QWidget* rows = form->FileListBox1->viewport();
    const QPoint second =
        form->FileListBox1->visualRect(form->FileListBox1->model()->index(1, 0)).center();
    QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(entries(), (Entries{at("b.jpg")}));
    EXPECT_EQ(form->FileListBox1->SelCount(), 0);
}

TEST_F(SlideList, AddAllAppendsEveryFileWhateverTheSelection) {
    files({"b.wmf", "A.emf", "c.jpeg", "skip.png"});
    open();
    // One selected row must neither limit what is added nor put that file first.
    selectFiles({1});
    form->btnAddAllClick();
    // skip.png is not among the listed kinds of file, so Add All never sees it.
    EXPECT_EQ(entries(), (Entries{at("A.emf"), at("b.wmf"), at("c.jpeg")}));
    EXPECT_EQ(form->FileListBox1->SelCount(), 0);
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 3");
    EXPECT_TRUE(boxes.shown.empty());

    // An empty folder adds nothing and says nothing.
    std::filesystem::create_directory(folder / "empty");
    // Moving the folder list moves the file list along; the empty folder then turns Add All off.
    form->DirectoryListBox1->SetDirectory(folderPath + "/empty");
    EXPECT_FALSE(form->btnAddAll->isEnabled());
    // Calls the handler directly, as the disabled button would swallow a click.
    form->btnAddAllClick();
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_TRUE(boxes.shown.empty());
}

// An entry is the folder list's path, a "/" and the file name. At the root that path is already
// "/", so "/" + "/" + "b.jpg" gives "//b.jpg".
TEST_F(SlideList, EntriesMadeAtTheRootHoldADoubledDelimiter) {
    files({"a.jpg", "b.jpg"});
    open();
    // The folder list at the root; its file list shown this test's own files.
    form->DirectoryListBox1->SetDirectory("/");
    // Points only the file list back at the test's files, leaving the folder list at the root, so
    // nothing has to be created there.
    form->FileListBox1->SetDirectory(folderPath);
    form->FileListBox1->SetSelected(1, true);
    form->btnAddClick();
    form->btnAddAllClick();
    EXPECT_EQ(entries(), (Entries{"//b.jpg", "//a.jpg", "//b.jpg"}));
}

// Removing a row moves the later ones up by one, so the adjacent case would catch a loop that
// skips the row after each removal. The paths needn't exist: Clear doesn't drop entries for
// missing files.
TEST_F(SlideList, ClearRemovesTheSelectedEntriesAndKeepsTheOrder) {
    open();
    struct Case {
        const char* name;
        std::vector<int> selected;
        Entries remaining;
    };
    const Entries all = {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"};
    const Case cases[] = {
        {"none", {}, all},
        {"some", {0, 2}, {"/p/2.jpg", "/p/4.jpg"}},
        {"adjacent", {1, 2}, {"/p/1.jpg", "/p/4.jpg"}},
        {"all", {0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->lbSelectedPics->SetItems(all);
        form->UpdateButtons();
        // Scrolled down beforehand, so the check for row 0 shows that clearing goes back to the
        // top, even with nothing selected.
        form->lbSelectedPics->SetTopIndex(2);
        for (int row : c.selected) form->lbSelectedPics->SetSelected(row, true);
        form->btnClearClick();
        EXPECT_EQ(entries(), c.remaining);
        EXPECT_EQ(form->lbSelectedPics->SelCount(), 0);
        EXPECT_EQ(form->lbSelectedPics->TopIndex(), 0);
        EXPECT_EQ(form->lblNumSelected->text(),
                  "Number added to slide show : " + QString::number(c.remaining.size()));
        // Clearing the last entry turns the buttons off; a single one left keeps them on.
        EXPECT_EQ(listButtons(), c.remaining.empty() ? "off" : "on");
        expectFilledColours(!c.remaining.empty());
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Nothing is selected here, so the whole list goes whatever the selection, and no box asks first.
TEST_F(SlideList, ClearAllEmptiesTheListWithoutAsking) {
    open();
    form->lbSelectedPics->SetItems({"/p/1.jpg", "/p/2.jpg"});
    form->UpdateButtons();
    form->btnClearSelectionClick();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(listButtons(), "off");
    expectFilledColours(false);
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 0");
    EXPECT_TRUE(boxes.shown.empty());
}

// The total is entries times seconds. Below 60 it is given in seconds alone, from 60 on in minutes
// and the rest: 7 * 25 = 175 gives 2 minutes 55 seconds. There are no hours, so 100 * 360 = 36000
// gives 600 minutes, and "minutes" stays plural for 1.
TEST_F(SlideList, RunningTimeText) {
    open();
    struct Case {
        int entries, seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, "0 seconds"},
        {3, 0, "0 seconds"},
        {3, 10, "30 seconds"},
        {1, 59, "59 seconds"},
        {20, 3, "1 minutes 0 seconds"},
        {6, 10, "1 minutes 0 seconds"},
        {3, 30, "1 minutes 30 seconds"},
        {7, 25, "2 minutes 55 seconds"},
        {100, 360, "600 minutes 0 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->lbSelectedPics->SetItems(Entries(c.entries, "/p/x.jpg"));
        // The total follows each change of the spin edit, timer option on or off.
        form->cbEnableTimer->SetChecked(c.entries % 2 == 0);
        // Moves to a neighbouring value first, so the next line is a real change even if the edit
        // already held the wanted number. For 0 the neighbour is 1, as there is nothing below it.
        form->seRunningTime->SetValue(c.seconds == 0 ? 1 : c.seconds - 1);
        form->seRunningTime->SetValue(c.seconds);
        EXPECT_EQ(form->lblRunningTime->text(), c.text);
    }
}

TEST_F(SlideList, TheRunningTimeAlsoRefreshesTheFileCountAndTheAddButtons) {
    files({"a.jpg"});
    open();
    // Off although the folder holds a file: opening the form alone doesn't run the handler that
    // sets the buttons.
    EXPECT_FALSE(form->btnAdd->isEnabled());
    writeFile(folder / "b.jpg", "");
    form->FileListBox1->Update();
    // The buttons and the label are made wrong by hand after the file list was read again, so only
    // the spin edit's handler can put them right.
    form->btnAdd->setEnabled(false);
    form->btnAddAll->setEnabled(false);
    form->lblNumberOfFiles->SetCaption("stale");
    form->seRunningTime->SetValue(7);
    EXPECT_EQ(form->lblNumberOfFiles->text(), "Number of available files : 2");
    EXPECT_TRUE(form->btnAdd->isEnabled());
    EXPECT_TRUE(form->btnAddAll->isEnabled());
}

TEST_F(SlideList, ButtonStatesFollowTheFilesAndTheListIndependently) {
    files({"a.jpg"});
    std::filesystem::create_directory(folder / "empty");
    open();
    // Runs the handler once, to bring the buttons into a known state before the first check.
    form->seRunningTime->SetValue(1);
    // Gives the states as one line of text, such as "add all off open", so a failure shows all of
    // them together.
    auto state = [&] {
        return std::string(form->btnAdd->isEnabled() ? "add " : "- ") +
               (form->btnAddAll->isEnabled() ? "all " : "- ") + listButtons() +
               (form->BitBtn1->isEnabled() ? " open" : " -");
    };
    EXPECT_EQ(state(), "add all off open");
    form->btnAddAllClick();
    EXPECT_EQ(state(), "add all on open");
    form->DirectoryListBox1->SetDirectory(folderPath + "/empty");
    // The folder has no files but the slide list has entries, so Add and Add All go off while the
    // list's buttons stay on.
    EXPECT_EQ(state(), "- - on open");
    form->btnClearSelectionClick();
    EXPECT_EQ(state(), "- - off open");
    form->DirectoryListBox1->SetDirectory(folderPath);
    EXPECT_EQ(state(), "add all off open");
}

TEST_F(SlideList, AnEntryTheListRefusesIsReportedAndTheEarlierOnesStay) {
    files({"a.jpg", "b.jpg", "c.jpg"});
    open();
    // The third of three files finds no room.
    form->lbSelectedPics->SetCapacity(2);
    // The handler throws here; guarded passes the exception on to the reporting that shows the box
    // checked below.
    guarded([&] { form->btnAddAllClick(); });
    ASSERT_EQ(boxTexts(), std::vector<QString>{"Unable to insert a line."});
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(entries(), (Entries{at("a.jpg"), at("b.jpg")}));
    // The handler stopped: the labels wait for the next update.
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 0");
    form->UpdateButtons();
    // The entries were in the list all along; only the label had fallen behind.
    EXPECT_EQ(form->lblNumSelected->text(), "Number added to slide show : 2");
}
