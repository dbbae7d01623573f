#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "about/TAboutBox.h"
#include "app/Startup.h"
#include "base/Exceptions.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "selection/TfrmSelector.h"
#include "show/TfrmProjector.h"
#include "tests/support/FakeMessageBoxes.h"

namespace {
class ProbeForm;
ProbeForm* probe = nullptr;
bool referenceValidInCreate = false;

class ProbeForm : public TForm {
public:
    void FormCreate() override {
        referenceValidInCreate = (probe == this);
        throw Exception("raised in creation");
    }
};

class RaisingCloseForm : public TForm {
public:
    bool raise = true;
    void FormClose() override {
        if (raise) throw ERegistryException("Failed to set data for 'cbAR'");
    }
};

// Each test gets an application object of its own, so that "first window" means this test's.
struct FreshApplication {
    TApplication* previous = Application;
    TApplication app;
    FreshApplication() { app.SetTitle("Pixane"); }
    ~FreshApplication() {
        app.destroyForms();
        Application = previous;
    }
};
}  // namespace

TEST(Startup, ReferenceIsStoredBeforeTheCreationHandlerAndItsErrorIsShown) {
    FreshApplication fresh;
    FakeMessageBoxes boxes;
    fresh.app.CreateForm(probe);
    EXPECT_TRUE(referenceValidInCreate);
    EXPECT_EQ(fresh.app.MainForm(), probe);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "raised in creation.");
}

TEST(Startup, ProgramWindowsExistAndOnlyTheSelectionWindowIsShown) {
    FreshApplication fresh;
    FakeMessageBoxes boxes;
    createProgramWindows(fresh.app);
    ASSERT_NE(frmSelector, nullptr);
    ASSERT_NE(frmProjector, nullptr);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_EQ(fresh.app.MainForm(), frmSelector);
    EXPECT_EQ(frmSelector->windowTitle(), "Pixane 2.1 Win9x/NT");
    EXPECT_EQ(frmSelector->windowIconText(), "Pixane");  // the task-bar entry's name

    QStringList visible;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) visible << w->metaObject()->className();
        frmSelector->close();
    });
    EXPECT_EQ(fresh.app.Run(), 0);
    EXPECT_EQ(visible, QStringList{"TfrmSelector"});
    EXPECT_FALSE(frmProjector->isVisible());
    EXPECT_FALSE(AboutBox->isVisible());
}

TEST(Startup, ACloseHandlerThatRaisesKeepsTheMainWindowOpen) {
    FreshApplication fresh;
    FakeMessageBoxes boxes;
    RaisingCloseForm* form = nullptr;
    fresh.app.CreateForm(form);
    int code = -1;
    QTimer::singleShot(0, [&] {
        form->close();  // the window system's close request
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Pixane");
        EXPECT_EQ(boxes.shown[0].text, "Failed to set data for 'cbAR'");
        form->raise = false;
        form->close();
    });
    code = fresh.app.Run();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(form->isVisible());
}

TEST(Startup, ClosingAnotherWindowOnlyHidesIt) {
    FreshApplication fresh;
    TForm* main = nullptr;
    TForm* other = nullptr;
    fresh.app.CreateForm(main);
    fresh.app.CreateForm(other);
    other->show();
    other->close();
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(fresh.app.Terminated());
}
