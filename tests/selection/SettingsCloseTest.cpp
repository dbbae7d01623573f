// The settings at start-up and at close, through the real window: created with the stored
// options, and a close that cannot save keeps the window open once, whichever way it was asked
// for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <string>

#include "platform/Application.h"
#include "platform/controls/TBitBtn.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/registry/TRegistry.h"
#include "selection/TfrmSelector.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/support/FakeMessageBoxes.h"

namespace {

// The selection window as the program's main window, in an application of its own.
struct MainWindow {
    TApplication* previous = Application;
    TApplication app;
    MainWindow() {
        app.SetTitle("Pixane");
        app.CreateForm(frmSelector);
        frmSelector->show();
    }
    ~MainWindow() {
        const bool ended = app.Terminated();
        app.destroyForms();
        frmSelector = nullptr;
        Application = previous;
        // The program's end asked Qt to quit; a loop run to its end clears that request.
        if (ended) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
    }
};

}  // namespace

TEST(SettingsClose, TheWindowComesUpWithTheStoredOptionsAfterItsOwnStartUpSteps) {
    StoreFolder store;
    TemporaryFolder start;
    writeFile(start / "a.jpg", "");
    ASSERT_EQ(::chdir(start.path().c_str()), 0);
    for (const char* seconds : {"00000005", "00000000"}) {
        store.writeStore(std::string(kStoreHeader) + kSettingsSection +
                         "\"cbAR\"=dword:00000000\n\"cbSTS\"=dword:00000001\n"
                         "\"cbET\"=dword:00000000\n\"seRT\"=dword:" +
                         seconds + "\n");
        MainWindow window;
        EXPECT_FALSE(frmSelector->cbAutoRepeat->Checked());
        EXPECT_TRUE(frmSelector->cbShrinkToScreen->Checked());
        EXPECT_FALSE(frmSelector->cbEnableTimer->Checked());
        EXPECT_FALSE(frmSelector->seRunningTime->isEnabled());
        // Loading runs after the buttons were disabled: only a changed running time (through
        // FileListBox1Click) brings Add back.
        EXPECT_EQ(frmSelector->btnAdd->isEnabled(), std::string(seconds) != "00000000") << seconds;
    }
    ASSERT_EQ(::chdir("/"), 0);
}

// The first close that cannot save tells the person and keeps the window open, whichever way it
// was asked for; the next close tries again and ends the program even when it still cannot.
TEST(SettingsClose, AFailedSaveKeepsTheWindowOpenOnceAndTheNextCloseEndsTheProgram) {
    struct Case {
        const char* name;
        bool firstByExit;   // the Exit button, or the close box (Alt+F4, the system menu)
        bool mended;        // the store can be written by the second close
        const char* shown;  // the first close's box
    };
    const Case cases[] = {
        {"Exit, then the close box, still failing", true, false, "Error Here on closing"},
        {"the close box, then Alt+X, mended", false, true, "Failed to set data for 'cbAR'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        writeFile(store.folder(), "a file where the store's folder should be");
        MainWindow window;
        FakeMessageBoxes boxes;

        if (c.firstByExit) {
            frmSelector->btnExit->click();
        } else {
            frmSelector->close();
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.shown);
        EXPECT_EQ(boxes.shown[0].caption, "Pixane");
        EXPECT_EQ(boxes.shown[0].icon, c.firstByExit ? MessageIcon::None : MessageIcon::Error);
        EXPECT_TRUE(frmSelector->isVisible());
        EXPECT_FALSE(window.app.Terminated());

        if (c.mended) {
            ASSERT_EQ(::unlink(store.folder().c_str()), 0);
        }
        frmSelector->cbAutoRepeat->SetChecked(false);
        frmSelector->seRunningTime->SetValue(42);
        if (c.firstByExit) {
            frmSelector->close();
        } else {
            QApplication::setActiveWindow(frmSelector);
            ASSERT_TRUE(QTest::qWaitForWindowActive(frmSelector));
            QTest::keyClick(frmSelector, Qt::Key_X, Qt::AltModifier);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.app.Terminated(); }));
        EXPECT_FALSE(frmSelector->isVisible());
        EXPECT_EQ(boxes.shown.size(), 1u);
        TRegistry reg;
        EXPECT_EQ(reg.OpenKey("\\Software\\Pixane\\Settings", false), c.mended);
        if (c.mended) {
            EXPECT_FALSE(reg.ReadBool("cbAR"));
            EXPECT_EQ(reg.ReadInteger("seRT"), 42);
        }
    }
}
