// A check box fires its click event on every change of state, by the user or by code, and never
// without one.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/controls/TCheckBox.h"

TEST(CheckBox, ClickEventOnEveryChangeOfStateAndOnlyThen) {
    TCheckBox box;
    box.setText("&Enable slide timer :-");
    box.resize(125, 17);
    box.show();
    std::vector<bool> seen;
    box.OnClick = [&] { seen.push_back(box.Checked()); };

    box.SetChecked(true);
    box.SetChecked(true);  // already so: nothing
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    QTest::keyClick(&box, Qt::Key_Space);
    box.SetChecked(false);
    box.SetChecked(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST(CheckBox, AnErrorOfTheHandlerReachesTheCodeThatSetTheState) {
    TCheckBox box;
    box.OnClick = [] { throw std::runtime_error("from the handler"); };
    EXPECT_THROW(box.SetChecked(true), std::runtime_error);
    EXPECT_TRUE(box.Checked());
}
