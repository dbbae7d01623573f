#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <memory>

#include "platform/MessageBoxes.h"
#include "platform/controls/ClassicLook.h"

namespace {
// The width of the next real box with this caption, read while it is up.
int widthOfNextBox(const QString& caption) {
    int width = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->close();
    });
    MessageBoxRequest request;
    request.caption = caption;
    request.text = "Select files first...";
    showMessageBox(request);
    return width;
}

// The window that owns the next real box, read while it is up.
QWindow* ownerOfNextBox() {
    QWindow* owner = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        owner = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        box->close();
    });
    MessageBoxRequest request;
    request.caption = "Pixane";
    request.text = "Cannot open file /gone.jpg";
    showMessageBox(request);
    return owner;
}
}  // namespace

// A box raised during a show must be owned by the full-screen, stay-on-top show window, or the
// window manager keeps it below the show, out of sight, while it takes the keys. The show may not
// be active yet: its activation arrives after the error of the step that opened it.
TEST(MessageBoxes, OwnedByTheWindowInFront) {
    const struct {
        const char* what;
        bool showVisible;
        bool mainActive;
        bool ownedByShow;
    } rows[] = {
        {"show window active", true, false, true},
        {"show window up, main window still active", true, true, true},
        {"no show window", false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget main;
        main.resize(200, 100);
        main.show();
        auto show = std::make_unique<QWidget>();
        show->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        show->resize(300, 200);
        QWidget* active = &main;
        if (row.showVisible) {
            show->show();
            if (!row.mainActive) active = show.get();
        }
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));

        QWindow* owner = ownerOfNextBox();
        EXPECT_EQ(owner, row.ownedByShow ? show->windowHandle() : main.windowHandle());
    }
}

// A box as narrow as its text cuts its caption in the window manager's title bar ("Pi...ne"): it
// is made wide enough for the caption in a title bar's bold face, beside the window icon and the
// three buttons that a manager may put there, each about a bar high.
TEST(MessageBoxes, WideEnoughForTheCaptionBesideTheTitleBarButtons) {
    applyClassicLook();
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int button = metrics.height();
    for (const QString caption : {"Pixane", "Confirm", "Error", "A caption longer than the text"}) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_GE(widthOfNextBox(caption), metrics.horizontalAdvance(caption) + 4 * button);
    }
    // Openbox's title bar, under its default theme, needs 152 to show "Pixane" whole.
    EXPECT_GE(widthOfNextBox("Pixane"), 160);
}
