// The file list: what it lists, when it reads, and which events a click, a key and a reading
// fire.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest/QTest>
#include <filesystem>

#include "platform/controls/FileMask.h"
#include "platform/controls/TFileListBox.h"
#include "tests/support/FileFixtures.h"

namespace {
using Names = std::vector<std::string>;
constexpr const char* kPictures = "*.jpg;*.jpeg;*.bmp;*.emf;*.wmf;";

class FileList : public ::testing::Test {
protected:
    FileList() {
        list.SetMask(kPictures);
        list.SetDirectory(folder.path());
        list.resize(140, 181);
        list.OnClick = [this] { events += "click "; };
        list.OnChange = [this] { events += "change "; };
        list.OnDblClick = [this] { events += "double "; };
    }
    void touch(const std::string& name) { writeFile(folder / name, ""); }
    QPoint rowCentre(int row) { return list.visualRect(list.model()->index(row, 0)).center(); }

    TemporaryFolder folder;
    TFileListBox list;
    std::string events;
};
}  // namespace

TEST(FileMaskRules, PiecesMatchWholeNamesWithoutRegardToCase) {
    const FileMask mask(kPictures);
    EXPECT_EQ(mask.pieces(), (Names{"*.jpg", "*.jpeg", "*.bmp", "*.emf", "*.wmf", ""}));
    struct Case {
        const char* name;
        bool listed;
    };
    const Case cases[] = {
        {"a.jpg", true}, {"A.JPG", true},  {"b.Jpeg", true},     {"c.bmp", true},
        {"d.EMF", true}, {"e.wmf", true},  {"f.jpg.txt", false}, {"g.jp", false},
        {"jpg", false},  {"h.png", false}, {"i.jpgx", false},    {"x.tar.BMP", true},
    };
    for (const Case& c : cases) EXPECT_EQ(mask.matches(c.name), c.listed) << c.name;
    // Wildcards beyond a plain extension, and the empty piece that finds nothing.
    EXPECT_TRUE(FileMask("photo?.j*").matches("PHOTO1.JPEG"));
    EXPECT_FALSE(FileMask("photo?.j*").matches("photo12.jpg"));
    EXPECT_FALSE(FileMask(";").matches("a.jpg"));
}

TEST_F(FileList, ListsOnlyVisibleRegularPictureFilesSortedWithoutRegardToCase) {
    for (const char* name : {"b.jpg", "A.JPG", "c.Bmp", ".hidden.jpg", "notes.txt", "Z.wmf",
                             "a2.emf", "readonly.jpeg", "éclair.jpg", "Ébène.jpg"})
        touch(name);
    chmod((folder / "readonly.jpeg").c_str(), 0444);
    std::filesystem::create_directory(folder / "folder.jpg");
    std::filesystem::create_symlink(folder / "b.jpg", folder / "link.jpg");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling.jpg");
    std::filesystem::create_symlink(folder / "folder.jpg", folder / "dirlink.jpg");
    // Accented names stand beside their plain letters, not after "Z".
    EXPECT_EQ(list.Items(), (Names{"A.JPG", "a2.emf", "b.jpg", "c.Bmp", "Ébène.jpg", "éclair.jpg",
                                   "link.jpg", "readonly.jpeg", "Z.wmf"}));
}

TEST_F(FileList, AFolderOfHiddenPicturesOrOneThatCannotBeReadListsNothing) {
    touch(".a.jpg");
    touch(".B.JPG");
    EXPECT_EQ(list.Count(), 0);
    list.SetDirectory(folder / "missing");
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FileList, ReadsWhenFirstNeededWhenMovedAndWhenAskedAndEachReadingClearsTheSelection) {
    touch("a.jpg");
    touch("b.jpg");
    EXPECT_FALSE(list.created());
    EXPECT_EQ(events, "");
    EXPECT_EQ(list.Count(), 2);  // the first look creates it
    EXPECT_EQ(events, "change ");

    list.SetSelected(1, true);
    touch("c.jpg");
    list.SetDirectory(folder.path());  // the folder it has: no reading
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SelCount(), 1);
    list.Update();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(events, "change change ");

    std::filesystem::create_directory(folder / "sub");
    list.SetDirectory(folder / "sub");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(events, "change change change ");
}

TEST_F(FileList, ClicksAndKeysFireClickAndChangeOnlyForWhatTheyChange) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) touch(name);
    list.show();
    ASSERT_EQ(list.Count(), 4);
    events.clear();
    QWidget* rows = list.viewport();

    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    EXPECT_EQ(events, "click change ");
    EXPECT_EQ(list.SelCount(), 1);
    EXPECT_TRUE(list.Selected(1));

    events.clear();
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    EXPECT_EQ(events, "");  // nothing changed

    events.clear();
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
    EXPECT_EQ(events, "click change ");
    EXPECT_EQ(list.SelCount(), 3);

    events.clear();
    QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    EXPECT_EQ(events, "click change ");
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_FALSE(list.Selected(2));

    events.clear();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(events, "click change ");
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.SelCount(), 1);

    events.clear();
    QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, rowCentre(0));
    EXPECT_NE(events.find("double"), std::string::npos);
    EXPECT_TRUE(list.Selected(0));
}
