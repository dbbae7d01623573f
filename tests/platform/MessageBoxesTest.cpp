#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/MessageBoxes.h"

// A box raised while the full-screen, stay-on-top show window is active must be owned by it, or
// the window manager keeps it below the show, out of sight, while it takes the keys.
TEST(MessageBoxes, OwnedByTheActiveWindowSoItStaysAboveIt) {
    QWidget show;
    show.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    show.resize(300, 200);
    show.show();
    show.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&show));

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
    ShowMessageBox(request);
    EXPECT_EQ(owner, show.windowHandle());
}
