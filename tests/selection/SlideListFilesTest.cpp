// Open list and Save list, driven through the window's buttons with answered dialogs.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/Messages.h"
#include "platform/StringListFile.h"
#include "platform/controls/TBitBtn.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/dialogs/TOpenDialog.h"
#include "platform/dialogs/TSaveDialog.h"
#include "selection/TfrmSelector.h"
#include "tests/platform/FakeFileDialogs.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/support/FileFixtures.h"

namespace {
using Entries = std::vector<std::string>;
using namespace std::string_literals;

// The form is declared last, so it is destroyed first, while the fake dialogs and message boxes it
// may still use exist. It is also built after them.
class SlideListFiles : public ::testing::Test {
protected:
    SlideListFiles() : form(std::make_unique<TfrmSelector>()) {}

    // Creates the file as well as naming it, because opening a list drops entries whose file is
    // missing.
    std::string picture(const std::string& name) {
        writeFile(folder / name, "picture");
        return folder / name;
    }
    // UpdateButtons enables Save list for a list with entries. Qt ignores click() on a disabled
    // button, so save() would do nothing without it.
    void setList(const Entries& entries) {
        form->lbSelectedPics->SetItems(entries);
        form->UpdateButtons();
    }
    Entries list() const { return form->lbSelectedPics->Items(); }
    // Opens the list file at path through the Open list button.
    void open(const std::string& path) {
        // One answer is used up by each dialog shown; std::nullopt stands for Cancel. Answers must
        // be queued before the click, which runs the dialog.
        dialogs.answers.push_back(path);
        form->BitBtn1->click();
    }
    // Needs a slide list with at least one entry, as Save list is disabled otherwise.
    void save(const std::string& path) {
        dialogs.answers.push_back(path);
        form->BitBtn2->click();
    }
    // Reports the text of each unexpected box, then forgets them so that a later check in the same
    // test starts fresh.
    void expectNoBox() {
        for (const MessageBoxRequest& box : boxes.shown) ADD_FAILURE() << box.text.toStdString();
        boxes.shown.clear();
    }
    void expectOneBox(const QString& text, MessageIcon icon) {
        // A failed assertion leaves only this helper, not the calling test, and the boxes then
        // stay recorded.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Pixane");
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_EQ(boxes.shown[0].icon, icon);
        boxes.shown.clear();
    }

    TemporaryFolder folder;
    FakeFileDialogs dialogs;
    FakeMessageBoxes boxes;
    std::unique_ptr<TfrmSelector> form;
};

TEST_F(SlideListFiles, DialogsAreSetUpForTextFilesWithoutQuestions) {
    // One entry is enough to enable Save list; with an empty list the second dialog would never
    // appear.
    setList({picture("a.jpg")});
    dialogs.answers = {std::nullopt, std::nullopt};
    form->BitBtn1->click();
    form->BitBtn2->click();
    // Stops here if a dialog is missing, since the lines below index both requests.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs.shown[0].title, "Select TXT file containing presaved slide show.");
    EXPECT_EQ(dialogs.shown[1].kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs.shown[1].title, "");
    for (const FileDialogRequest& request : dialogs.shown) {
        EXPECT_EQ(request.filter, "Text Files|*.txt");
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_EQ(request.defaultExt, "*.txt");
        // No must-exist, no overwrite prompt.
        EXPECT_EQ(request.options, TOpenOption::ofHideReadOnly | TOpenOption::ofEnableSizing);
        EXPECT_EQ(request.initialDir, "");
        EXPECT_EQ(request.fileName, "");
    }
}

// Covers the round trip: a repeated entry, a doubled delimiter and a name that isn't UTF-8 all
// come back byte for byte and in order, and only the deleted file is left out.
TEST_F(SlideListFiles, ASavedListOpensAgainWithoutTheFilesGoneMeanwhile) {
    // A name that is not UTF-8 is kept as the file system's bytes.
    const Entries entries{picture("a.jpg"), folder.path() + "//b.jpg", picture("a.jpg"),
                          picture("\xe9t\xe9.jpg"), picture("c.jpg")};
    // Creates the file behind the "//b.jpg" entry, which was put together by hand; without it that
    // entry would be dropped on opening.
    picture("b.jpg");
    setList(entries);
    save(folder / "list.txt");
    // Every line ends in CR LF, the last one too.
    EXPECT_EQ(readFile(folder / "list.txt"), entries[0] + "\r\n" + entries[1] + "\r\n" +
                                                 entries[2] + "\r\n" + entries[3] + "\r\n" +
                                                 entries[4] + "\r\n");

    ::unlink(entries[4].c_str());
    // Emptied first, so whatever the list holds afterwards can only come from the file. Open list
    // still works with an empty slide list.
    setList({});
    open(folder / "list.txt");
    EXPECT_EQ(list(), (Entries{entries[0], entries[1], entries[2], entries[3]}));
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    EXPECT_TRUE(form->btnShow->isEnabled());
    expectNoBox();
}

struct OpenCase {
    const char* name;
    // A std::string and not a char pointer, because one case has a NUL in the middle of its text.
    std::string text;  // "@" stands for the test folder
    Entries expected;  // likewise
};

// Searches from the start after each replacement, so the folder's own path must not contain "@",
// or the loop would not end.
std::string inFolder(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
    return text;
}

// LF, CR and CR LF all end a line, and the last line needs no end. Nothing is trimmed: "a.jpg "
// with a trailing blank is another name than "a.jpg" and is dropped as missing. Text after a NUL
// is not read, so "b.bmp\0..." still gives b.bmp and the a.jpg behind it is not added again.
TEST_F(SlideListFiles, OpeningKeepsExactlyTheLinesThatNameFiles) {
    picture("a.jpg");
    picture("b.bmp");
    picture(" spaced.jpg ");
    picture("notes.doc");
    const OpenCase cases[] = {
        {"lf only", "@/a.jpg\n@/b.bmp\n", {"@/a.jpg", "@/b.bmp"}},
        {"cr only, last line without end", "@/a.jpg\r@/b.bmp", {"@/a.jpg", "@/b.bmp"}},
        {"missing in the middle, mixed ends",
         "@/a.jpg\r\n@/gone1.jpg\n@/gone2.jpg\r@/b.bmp\r\n",
         {"@/a.jpg", "@/b.bmp"}},
        {"blanks belong to the name",
         "@/ spaced.jpg \r\n@/a.jpg \r\n @/a.jpg\r\n",
         {"@/ spaced.jpg "}},
        {"a folder line is dropped", "@\r\n@/\r\n@/a.jpg\r\n", {"@/a.jpg"}},
        {"nothing after a nul", "@/a.jpg\r\n@/b.bmp\0@/a.jpg\r\n"s, {"@/a.jpg", "@/b.bmp"}},
        {"any kind of file", "@/notes.doc\r\n", {"@/notes.doc"}},
        {"all missing", "@/gone.jpg\r\n@/gone.bmp\r\n", {}},
        {"only line ends", "\r\n\n\r\r\n", {}},
    };
    for (const OpenCase& c : cases) {
        // The list starts with one entry, so the last two cases show that a readable file without
        // usable lines empties the list, and does so without a message.
        setList({folder / "a.jpg"});
        writeFile(folder / "list.txt", inFolder(c.text, folder.path()));
        open(folder / "list.txt");
        Entries expected;
        for (const std::string& entry : c.expected)
            expected.push_back(inFolder(entry, folder.path()));
        EXPECT_EQ(list(), expected) << c.name;
        // Save list follows the new content: off when no line was kept.
        EXPECT_EQ(form->BitBtn2->isEnabled(), !expected.empty()) << c.name;
        expectNoBox();
    }
}

// An empty file, or one that begins with a NUL, counts as unreadable, unlike a file of bare line
// ends, which opens as an empty list.
TEST_F(SlideListFiles, AFileThatCannotBeReadLeavesTheListAsItWas) {
    writeFile(folder / "empty.txt", "");
    // The s suffix keeps the NUL, which a plain literal would lose. The picture exists, so reading
    // past the NUL would show up as a changed list.
    writeFile(folder / "nul.txt", "\0"s + picture("a.jpg") + "\r\n");
    // Larger than the program will hold in memory; sparse, so it costs no disk.
    writeFile(folder / "huge.txt", "");
    // One byte more than 1 GiB.
    ASSERT_EQ(::truncate((folder / "huge.txt").c_str(), (off_t(1) << 30) + 1), 0);
    // More lines than any list has: every one of them would cost memory and a look at the disk.
    writeFile(folder / "lines.txt", std::string(kStringListLimits.maxLines + 1, '\n'));
    // Has no writer, so an open that waits for one would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    const Entries before{picture("a.jpg"), picture("b.jpg")};
    for (const std::string& path :
         {folder / "empty.txt", folder / "nul.txt", folder / "missing.txt", folder.path(),
          folder / "huge.txt", folder / "lines.txt", folder / "pipe.txt"}) {
        // Set again for each file, so one failure doesn't spoil the checks that follow.
        setList(before);
        open(path);
        EXPECT_EQ(list(), before) << path;
        expectOneBox("Problem with the Slide Show List file.", MessageIcon::None);
    }
}

// Comparing the folder's names before and after shows that a cancelled save creates no file.
TEST_F(SlideListFiles, CancellingChangesNothing) {
    const Entries before{picture("a.jpg")};
    setList(before);
    const auto names = namesIn(folder.path());
    dialogs.answers = {std::nullopt, std::nullopt};
    form->BitBtn1->click();
    form->BitBtn2->click();
    EXPECT_EQ(list(), before);
    EXPECT_TRUE(form->BitBtn2->isEnabled());
    EXPECT_EQ(namesIn(folder.path()), names);
    expectNoBox();
}

TEST_F(SlideListFiles, EachDialogStartsFromTheLastPathItReturned) {
    setList({picture("a.jpg")});
    writeFile(folder / "opened.txt", folder / "a.jpg");
    // The first dialog must still show the usual title: the button sets it on each click.
    form->OpenDialog1->SetTitle("changed");
    open(folder / "opened.txt");
    save(folder / "saved.txt");
    dialogs.answers = {std::nullopt, std::nullopt};
    form->BitBtn1->click();
    form->BitBtn2->click();
    // Requests 0 and 2 are Open, 1 and 3 are Save. Each dialog keeps a path of its own, so saving
    // to saved.txt doesn't change where Open starts.
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].title, "Select TXT file containing presaved slide show.");
    EXPECT_EQ(dialogs.shown[2].fileName, folder / "opened.txt");
    EXPECT_EQ(dialogs.shown[3].fileName, folder / "saved.txt");
}

// A name with a line break would come back as two names that do not exist: it is left out, the
// others are written as always, and one box names what was left out.
TEST_F(SlideListFiles, NamesWithALineBreakAreLeftOutOfTheFileAndNamedInOneBox) {
    const std::string a = picture("a.jpg"), b = picture("b.jpg");
    const std::string lf = picture("two\nlines.jpg"), cr = picture("car\rriage.jpg");
    // The two bad names lie between good ones, and a comes twice, so both the order and the
    // duplicate have to survive the skipping.
    setList({a, lf, b, cr, a});
    save(folder / "list.txt");
    EXPECT_EQ(readFile(folder / "list.txt"), a + "\r\n" + b + "\r\n" + a + "\r\n");
    const QString shown = QString::fromStdString(folder.path());
    expectOneBox(QString::fromUtf8(msg::kEntriesNotSaved) + "\n\n" + shown +
                     "/two\u240Alines.jpg\n" + shown + "/car\u240Driage.jpg",
                 MessageIcon::None);
    EXPECT_EQ(list(), (Entries{a, lf, b, cr, a}));  // the slide list itself keeps them

    open(folder / "list.txt");
    EXPECT_EQ(list(), (Entries{a, b, a}));
    expectNoBox();

    // A long run is cut short in the box.
    setList(Entries(12, lf));
    // All 12 entries are left out, yet the file is still written, now empty. The box names 10 of
    // them and counts the other 2.
    save(folder / "list.txt");
    EXPECT_EQ(readFile(folder / "list.txt"), "");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.endsWith("lines.jpg\n... and 2 more."))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].text.count("two\u240Alines.jpg"), 10);
    boxes.shown.clear();
}

TEST_F(SlideListFiles, SavingReplacesAnExistingFileWithoutAQuestion) {
    writeFile(folder / "list.txt", "an older list, longer than the new one\r\n");
    setList({picture("a.jpg")});
    save(folder / "list.txt");
    // Checks the whole content, so nothing of the older list may remain behind the new line.
    EXPECT_EQ(readFile(folder / "list.txt"), folder / "a.jpg" + "\r\n");
    expectNoBox();
}

// The target lies below a plain file, where no file can be created, whatever rights the test runs
// with.
TEST_F(SlideListFiles, AFileThatCannotBeCreatedIsReportedAfterTheButtonsAreUpdated) {
    writeFile(folder / "plain", "not a folder");
    setList({picture("a.jpg")});
    form->BitBtn2->setEnabled(false);  // UpdateButtons sets it right again
    form->BitBtn2->click();            // refused while disabled
    form->BitBtn2->setEnabled(true);
    // Switched off by hand and found on again after the failed save, which shows that the buttons
    // were updated before the error ended the handler.
    form->btnShow->setEnabled(false);
    save(folder / "plain/list.txt");
    expectOneBox(QString::fromStdString("Cannot create file " + folder / "plain/list.txt" + "."),
                 MessageIcon::Error);
    EXPECT_TRUE(form->btnShow->isEnabled());
    EXPECT_EQ(list(), Entries{folder / "a.jpg"});
}

TEST_F(SlideListFiles, AFullDiskKeepsThePreviousFile) {
    const std::string small = folder / "small";
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    // Mounting needs privileges that an ordinary run lacks; the test is then skipped, not failed.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    // Used only to unmount on every way out of the test, before the fixture removes its folder.
    // The deleter frees nothing, as small is a local that outlives it.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> mounted(
        &small, [](const std::string* point) { ::umount(point->c_str()); });
    writeFile(small + "/list.txt", "previous\r\n");
    // Each entry is over 100 bytes, so 2000 of them come to more than 200,000 bytes against the
    // 65,536 that fit.
    setList(Entries(2000, picture("a.jpg") + std::string(100, 'x')));
    save(small + "/list.txt");
    expectOneBox("Stream write error.", MessageIcon::Error);
    EXPECT_EQ(readFile(small + "/list.txt"), "previous\r\n");
    // No partly written helper file may be left beside the old list.
    EXPECT_EQ(namesIn(small), std::set<std::string>{"list.txt"});
}

// With room for two, the third line fails. The error leaves the handler and ends in a box with the
// error icon, and the two entries added before it are not taken back.
TEST_F(SlideListFiles, AnEntryTheListRefusesGoesToTheDefaultHandler) {
    const Entries entries{picture("a.jpg"), picture("b.jpg"), picture("c.jpg")};
    writeFile(folder / "list.txt", entries[0] + "\n" + entries[1] + "\n" + entries[2] + "\n");
    form->lbSelectedPics->SetCapacity(2);
    open(folder / "list.txt");
    expectOneBox("Unable to insert a line.", MessageIcon::Error);
    EXPECT_EQ(list(), (Entries{entries[0], entries[1]}));
}
}  // namespace
