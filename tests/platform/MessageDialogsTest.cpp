#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/MessageDialogs.h"
#include "platform/ModalResult.h"

namespace {
// Acts on the real box once it is up.
void whenShown(std::function<void(QMessageBox&)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
    });
}

QAbstractButton* button(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* b : box.buttons()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}
}  // namespace

TEST(MessageDialogs, OnlyYesConfirms) {
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> act;
        int result;
    } rows[] = {
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, mrYes},
        {"Yes", [](QMessageBox& b) { button(b, "&Yes")->click(); }, mrYes},
        {"No", [](QMessageBox& b) { button(b, "&No")->click(); }, mrNo},
        {"Esc", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, mrNo},
        {"close box", [](QMessageBox& b) { b.close(); }, mrNo},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QString caption;
        whenShown([&](QMessageBox& b) {
            caption = b.windowTitle();
            row.act(b);
        });
        EXPECT_EQ(confirmationDialog("Go?"), row.result);
        EXPECT_EQ(caption, "Confirm");
    }
}

TEST(MessageDialogs, ErrorDialogClosesOnEscAndEnter) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool stop = false;
        whenShown([&](QMessageBox& b) {
            stop = b.icon() == QMessageBox::Critical && b.windowTitle() == "Error" &&
                   b.buttons().size() == 1;
            QTest::keyClick(&b, key);
        });
        errorDialog("Failed");
        EXPECT_TRUE(stop);
    }
}
