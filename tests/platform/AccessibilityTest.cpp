// What a screen reader is told about the owner-drawn controls: the slide list's rows follow the
// list as it changes, the spin button's value is set within its range as the spin buttons set
// it, and the caption bar's buttons act as clicks do.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QtTest/QTest>

#include "platform/controls/TGradientCaption.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TStatusBar.h"

namespace {
// Qt caches the interface and owns it, so callers must not delete it, and asking again for the
// same object gives the same one. It is null when Qt has none for the object.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
}  // namespace

TEST(Accessibility, SlideListRowsFollowTheListAndItsSelection) {
    TSlideListBox list;
    list.resize(245, 173);
    list.SetItems({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    QAccessibleInterface* view = accessible(&list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::List);
    ASSERT_EQ(view->childCount(), 3);
    // Held across the changes below, as a screen reader may hold a row it was given earlier.
    QAccessibleInterface* last = view->child(2);
    EXPECT_EQ(last->role(), QAccessible::ListItem);
    EXPECT_EQ(last->text(QAccessible::Name), "/p/c.jpg");
    EXPECT_EQ(view->indexOfChild(last), 2);
    EXPECT_TRUE(last->state().selectable);
    EXPECT_FALSE(last->state().selected);
    list.SetSelected(2, true);
    EXPECT_TRUE(last->state().selected);

    // The row reads the entry at its index afresh; a row past the end is invalid, not dangling.
    list.SetItems({"/p/x.jpg"});
    EXPECT_EQ(view->childCount(), 1);
    EXPECT_EQ(view->child(0)->text(QAccessible::Name), "/p/x.jpg");
    // last stands for row 2 and one entry is left. It must stay callable, with an empty name and
    // the invalid state, while asking the view for a row past the end gives null.
    EXPECT_FALSE(last->isValid());
    EXPECT_TRUE(last->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(last->state().invalid);
    EXPECT_EQ(view->child(1), nullptr);
}

TEST(Accessibility, TheSpinButtonSetsItsValueWithinItsRangeAndOnlyWhenEnabled) {
    TSpinEdit edit;
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    QAccessibleValueInterface* value = accessible(&edit)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(accessible(&edit)->role(), QAccessible::SpinBox);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 360);
    // 500 is past the top of the 0 to 360 range, so 360 is stored, and OnChange runs once.
    value->setCurrentValue(500);
    EXPECT_EQ(edit.Value(), 360);
    EXPECT_EQ(value->currentValue().toInt(), 360);
    EXPECT_EQ(changes, 1);
    // 5 is within the range, so only the disabled state can keep the value at 360.
    edit.setEnabled(false);
    value->setCurrentValue(5);
    EXPECT_EQ(edit.Value(), 360);
}

TEST(Accessibility, TheStatusBarReadsItsText) {
    TStatusBar bar;
    bar.SetSimpleText("/home/pictures");
    EXPECT_EQ(accessible(&bar)->role(), QAccessible::StatusBar);
    EXPECT_EQ(accessible(&bar)->text(QAccessible::Name), "/home/pictures");
}

TEST(Accessibility, TheCaptionBarsCloseButtonClosesTheWindowOnceTheRequestHasReturned) {
    QWidget window;
    window.setWindowTitle("Pixane 2.1 Win9x/NT");
    // The window owns the caption as its parent, and its title becomes the bar's accessible name.
    auto* caption = new TGradientCaption(&window);
    caption->resize(200, TGradientCaption::kBarHeight);
    window.show();
    QAccessibleInterface* bar = accessible(caption);
    EXPECT_EQ(bar->text(QAccessible::Name), "Pixane 2.1 Win9x/NT");
    ASSERT_EQ(bar->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) names << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, QStringList({"System menu", "Minimize", "Close"}));
    QAccessibleInterface* close = bar->child(2);
    EXPECT_EQ(close->role(), QAccessible::PushButton);
    // childAt takes screen coordinates, hence the mapping of the button's centre.
    EXPECT_EQ(bar->childAt(caption->mapToGlobal(caption->closeRect().center()).x(),
                           caption->mapToGlobal(caption->closeRect().center()).y()),
              close);
    // The window must still be up when doAction returns, so the close has to wait for the event
    // loop, which qWaitFor runs until the window is gone or the time is out.
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
}
