// The folder list, the drive selector and the volume table behind it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QtTest/QTest>
#include <climits>
#include <filesystem>

#include "base/Exceptions.h"
#include "platform/controls/FolderPath.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TDriveComboBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/VolumeTable.h"
#include "tests/support/FileFixtures.h"

namespace {
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

class FolderList : public ::testing::Test {
protected:
    FolderList() : base(realPath(folder.path())) {
        char cwd[PATH_MAX];
        previous = getcwd(cwd, sizeof cwd) ? cwd : "/";
        for (const char* sub : {"b", "A", "c", "Ödön", "oslo", "Zulu", ".hidden", "b/deeper"})
            std::filesystem::create_directory(base + "/" + sub);
        writeFile(base + "/file.jpg", "");
        list.FileList = &files;
        list.OnChange = [this] { changes++; };
    }
    ~FolderList() override { EXPECT_EQ(chdir(previous.c_str()), 0); }

    std::vector<std::string> rowTexts() {
        std::vector<std::string> texts;
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
        return texts;
    }

    TemporaryFolder folder;
    std::string base, previous;
    TFileListBox files;
    TDirectoryListBox list;
    int changes = 0;
};
}  // namespace

TEST(FolderPaths, NormalizeAgainstTheShownFolder) {
    struct Case {
        const char *path, *base, *result;
    };
    const Case cases[] = {
        {"/", "/x", "/"},        {"/a/b/", "/", "/a/b"}, {"//a//b", "/", "/a/b"},
        {"sub", "/a", "/a/sub"}, {"..", "/a/b", "/a"},   {"../..", "/a", "/"},
        {"./c/.", "/a", "/a/c"}, {"sub", "/", "/sub"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderPath::normalize(c.path, c.base), c.result) << c.path << " in " << c.base;
    EXPECT_EQ(folderPath::child("/", "x"), "/x");
    EXPECT_TRUE(folderPath::isWithin("/media/usb/a", "/media/usb"));
    EXPECT_FALSE(folderPath::isWithin("/media/usb2", "/media/usb"));
}

TEST_F(FolderList, ShowsThePathDownToTheFolderThenItsVisibleSubFoldersSorted) {
    list.SetDirectory(base);
    const std::vector<std::string> path = folderPath::split(base);
    const std::vector<std::string> rows = rowTexts();
    ASSERT_GE(rows.size(), path.size() + 6);
    const std::size_t below = rows.size() - 6;
    EXPECT_EQ(std::vector<std::string>(rows.begin() + below, rows.end()),
              (std::vector<std::string>{"A", "b", "c", "Ödön", "oslo", "Zulu"}));
    EXPECT_EQ(rows[below - 1], path.back());
    EXPECT_EQ(list.currentFolderRow(), int(below - 1));
    EXPECT_EQ(list.rowFolder(int(below) + 1), base + "/b");
    EXPECT_EQ(list.rowFolder(int(below) - 1), base);
}

TEST_F(FolderList, EnterOrADoubleClickOnARowEntersItsFolder) {
    list.SetDirectory(base);
    list.resize(140, 2000);
    list.show();
    const int b = list.currentFolderRow() + 2;
    list.setCurrentRow(b);
    list.setFocus();
    changes = 0;
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.Directory(), base + "/b");
    EXPECT_EQ(realPath("."), base + "/b");
    EXPECT_EQ(changes, 1);

    // Arrow keys only move the row cursor.
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.Directory(), base + "/b");

    const int parentRow = list.currentFolderRow() - 1;
    const QPoint at = list.visualItemRect(list.item(parentRow)).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(list.Directory(), base);
    EXPECT_EQ(files.Directory(), base);
    EXPECT_EQ(changes, 2);
}

TEST_F(FolderList, AFolderThatCannotBeEnteredRaisesAndKeepsTheOldOne) {
    list.SetDirectory(base);
    changes = 0;
    struct Case {
        std::string folder;
        int error;
    };
    for (const Case& c : {Case{base + "/missing", ENOENT}, Case{base + "/file.jpg", ENOTDIR}}) {
        try {
            list.SetDirectory(c.folder);
            ADD_FAILURE() << "no error for " << c.folder;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.error);
        }
        EXPECT_EQ(list.Directory(), base);
        EXPECT_EQ(files.Directory(), base);
        EXPECT_EQ(realPath("."), base);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(FolderList, SymbolicLinksKeepTheirNameAndRelativePathsResolveAgainstTheShownFolder) {
    std::filesystem::create_directory_symlink(base + "/b", base + "/link");
    list.SetDirectory(base + "/link/deeper");
    EXPECT_EQ(list.Directory(), base + "/link/deeper");
    list.SetDirectory("..");
    EXPECT_EQ(list.Directory(), base + "/link");
    EXPECT_EQ(realPath("."), base + "/b");
}

TEST(Volumes, TheTableListsRootBlockAndNetworkMountsByMountPoint) {
    const std::string mountInfo =
        "22 28 0:21 / /proc rw - proc proc rw\n"
        "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "40 28 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
        "41 28 0:50 / /mnt/share rw - cifs //server/share rw\n"
        "42 28 0:51 / /mnt/nfs rw - nfs4 server:/export rw\n"
        "43 28 0:52 / /tmp rw - tmpfs tmpfs rw\n"
        "44 28 254:0 /hosts /etc/hosts rw - ext4 /dev/vda rw\n"
        "45 28 0:53 / /var/lib/docker rw - overlay overlay rw\n";
    const auto labelOf = [](const std::string& device) -> std::string {
        return device == "/dev/sdb1" ? "HOLIDAY" : "";
    };
    const auto isFolder = [](const std::string& path) { return path != "/etc/hosts"; };
    const std::vector<Volume> volumes = VolumeTable::parse(mountInfo, labelOf, isFolder);
    std::vector<std::string> texts;
    for (const Volume& v : volumes) texts.push_back(v.text());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"/ []", "/media/usb stick [HOLIDAY]",
                                        "/mnt/nfs server:/export", "/mnt/share //server/share"}));
    EXPECT_EQ(volumes[2].kind, DriveKind::Network);
    EXPECT_EQ(VolumeTable::volumeOf(volumes, "/media/usb stick/DCIM"), 1);
    EXPECT_EQ(VolumeTable::volumeOf(volumes, "/media/usb stickers"), 0);
    EXPECT_EQ(VolumeTable::volumeOf(volumes, "/"), 0);
}

TEST_F(FolderList, TheDriveSelectorFollowsTheFolderListAndRemembersEachDrivesFolder) {
    TDriveComboBox drives;
    drives.DirList = &list;
    list.DriveCombo = &drives;
    list.SetDirectory(base + "/b");
    const int volume = VolumeTable::volumeOf(drives.volumes(), base);
    ASSERT_GE(volume, 0);
    EXPECT_EQ(drives.currentIndex(), volume);
    EXPECT_EQ(drives.Drive(), drives.volumes()[volume].mountPoint);
    // Choosing the drive shown changes nothing.
    changes = 0;
    drives.chooseDrive(volume);
    EXPECT_EQ(list.Directory(), base + "/b");
    EXPECT_EQ(changes, 0);
}
