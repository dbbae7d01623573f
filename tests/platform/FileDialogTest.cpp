// The open and save dialogs: their settings, the name they remember, and what Qt's dialog does
// with them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/dialogs/TOpenDialog.h"
#include "platform/dialogs/TSaveDialog.h"
#include "tests/platform/FakeFileDialogs.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/support/FakeMessageBoxes.h"
#include "tests/support/FileFixtures.h"

namespace {
TEST(FileDialog, RemembersTheLastAcceptedNameWithinTheLengthLimit) {
    FakeFileDialogs fake;
    TOpenDialog dialog(nullptr);
    const std::string longest = "/" + std::string(258, 'n');
    fake.answers = {"/a/list.txt", std::nullopt, longest + "x", longest};

    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/a/list.txt");
    EXPECT_FALSE(dialog.Execute());  // cancelled
    EXPECT_FALSE(dialog.Execute());  // 260 bytes: more than the dialog can hand back
    EXPECT_EQ(dialog.FileName(), "/a/list.txt");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), longest);

    ASSERT_EQ(fake.shown.size(), 4u);
    EXPECT_EQ(fake.shown[0].kind, FileDialogKind::Open);
    EXPECT_EQ(fake.shown[0].fileName, "");
    EXPECT_EQ(fake.shown[0].filterIndex, 1);
    EXPECT_EQ(fake.shown[0].options, TOpenOption::ofHideReadOnly | TOpenOption::ofEnableSizing);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(fake.shown[i].fileName, "/a/list.txt") << i;
}

// What a person did in the real dialog, and what else appeared meanwhile.
struct DialogRun {
    std::optional<std::string> chosen;
    QString title;
    QString folder;
    QString typedName;
    QStringList filterNames;
    QStringList listed;
    int otherBoxes = 0;
};

// Shows the real dialog; act sees it open and plays the person. Boxes of Qt's own that pop up
// over it are counted and closed, and the dialog is cancelled once act has had its turn.
DialogRun runRealDialog(TFileDialog& dialog, const std::function<void(QFileDialog*)>& act) {
    DialogRun run;
    bool acted = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        if (modal && !fileDialog) {
            ++run.otherBoxes;
            modal->close();
        } else if (fileDialog && !acted) {
            acted = true;
            run.title = fileDialog->windowTitle();
            run.folder = fileDialog->directory().absolutePath();
            run.typedName = fileDialog->findChild<QLineEdit*>("fileNameEdit")->text();
            auto* types = fileDialog->findChild<QComboBox*>("fileTypeCombo");
            for (int i = 0; i < types->count(); ++i) run.filterNames << types->itemText(i);
            act(fileDialog);
        } else if (fileDialog) {
            fileDialog->reject();
        }
    });
    driver.start(20);
    run.chosen = dialog.Execute() ? std::optional(dialog.FileName()) : std::nullopt;
    return run;
}

void typeAndAccept(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

class RealFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder_.path()));
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    TemporaryFolder folder_;
    QString previous_;
};

TEST_F(RealFileDialog, SaveAddsTheExtensionAndReplacesWithoutAsking) {
    writeFile(folder_ / "old.txt", "old");
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("Text Files|*.txt");
    dialog.SetDefaultExt("*.txt");

    const DialogRun typed = runRealDialog(dialog, [](QFileDialog* d) { typeAndAccept(d, "new"); });
    EXPECT_EQ(typed.chosen, folder_ / "new.txt");
    EXPECT_EQ(typed.title, "Save As");  // no title of ours: the dialog's own
    EXPECT_EQ(typed.filterNames, QStringList{"Text Files"});

    const DialogRun existing =
        runRealDialog(dialog, [](QFileDialog* d) { typeAndAccept(d, "old.txt"); });
    EXPECT_EQ(existing.chosen, folder_ / "old.txt");
    EXPECT_EQ(existing.otherBoxes, 0);
}

TEST_F(RealFileDialog, OpenTakesANameThatDoesNotExistAndStartsFromTheLastOne) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder_ / "lists")));
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick one");
    dialog.SetDefaultExt("*.txt");
    dialog.SetFileName(folder_ / "lists/last.txt");

    const DialogRun run =
        runRealDialog(dialog, [](QFileDialog* d) { typeAndAccept(d, "nothing"); });
    EXPECT_EQ(run.title, "Pick one");
    EXPECT_EQ(run.folder.toStdString(), folder_ / "lists");
    EXPECT_EQ(run.typedName, "last.txt");
    EXPECT_EQ(run.chosen, folder_ / "lists/nothing.txt");
    EXPECT_EQ(run.otherBoxes, 0);
}

TEST_F(RealFileDialog, ListsTextFilesInAnyLetterCase) {
    for (const char* name : {"a.txt", "B.TXT", "c.jpg", "d.txt.bak"}) writeFile(folder_ / name, "");
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Text Files|*.txt");
    QStringList listed;
    runRealDialog(dialog, [&](QFileDialog* d) {
        auto* view = d->findChild<QListView*>("listView");
        // The folder is read in the background: wait until both text files are in.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
    });
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"B.TXT", "a.txt"}));
}

TEST_F(RealFileDialog, ANameTooLongIsRefusedWithAWord) {
    FakeMessageBoxes boxes;
    TSaveDialog dialog(nullptr);
    const QString tooLong = QString(300 - int(folder_.path().size()), u'n') + ".txt";
    const DialogRun run = runRealDialog(dialog, [&](QFileDialog* d) {
        typeAndAccept(d, tooLong);
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(run.chosen, std::nullopt);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
}

TEST_F(RealFileDialog, KeepsItsHistoryInTheProgramsSettingsFolder) {
    const StoreFolder store;
    TOpenDialog dialog(nullptr);
    runRealDialog(dialog, [](QFileDialog* d) { d->reject(); });
    EXPECT_TRUE(std::filesystem::exists(store.folder() + "/QtProject.conf"));
    EXPECT_FALSE(std::filesystem::exists(store.config() + "/QtProject.conf"));
}
}  // namespace
