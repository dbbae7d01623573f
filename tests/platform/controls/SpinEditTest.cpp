// The running-time spin edit: keys refused with a beep, cut and paste that do nothing, Delete,
// stepping by keys and buttons within 0..360, unreadable text, and the change event.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest/QTest>

#include "platform/controls/Beep.h"
#include "platform/controls/TSpinButtons.h"
#include "platform/controls/TSpinEdit.h"

namespace {
// Keys go to the inner line edit as a user's would. Beeps are counted instead of heard, and each
// change event stores the text shown at that moment, so order and number can both be checked.
class SpinEdit : public ::testing::Test {
protected:
    SpinEdit() {
        // The seam is shared by the whole process and this function captures the fixture, so the
        // destructor must remove it before the fixture is gone.
        setBeepSeam([this] { ++beeps; });
        spin.resize(51, 22);
        spin.OnChange = [this] { changes.push_back(spin.Text()); };
        spin.SetValue(10);
        // Setting the start value fires a change of its own, which the tests must not count.
        changes.clear();
        spin.show();
        editor()->setFocus();
    }
    ~SpinEdit() override { setBeepSeam(nullptr); }

    QLineEdit* editor() { return spin.editor(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(editor(), key, modifiers);
    }

    TSpinEdit spin;
    int beeps = 0;
    std::vector<QString> changes;
};
}  // namespace

TEST_F(SpinEdit, TypedCharactersAndBackspaceAreRefusedWithABeep) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case refused[] = {
        {"digit", Qt::Key_5, Qt::NoModifier},
        {"letter", Qt::Key_A, Qt::NoModifier},
        {"capital", Qt::Key_A, Qt::ShiftModifier},
        {"blank", Qt::Key_Space, Qt::NoModifier},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier},
    };
    // Behind the last digit, so that Backspace has something to delete and its refusal really
    // shows.
    editor()->setCursorPosition(2);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Reset for each key, so that one beep too many cannot make up for a missing one.
        beeps = 0;
        key(c.key, c.modifiers);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(spin.Text(), "10");
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(SpinEdit, CutAndPasteDoNothing) {
    // Differs from the text shown, so that a paste would be noticed; the selection below likewise
    // gives Cut something to take.
    QApplication::clipboard()->setText("25");
    editor()->selectAll();
    for (const QKeySequence::StandardKey action : {QKeySequence::Cut, QKeySequence::Paste}) {
        // A platform may bind several shortcuts to one action, and each of them has to be without
        // effect.
        for (const QKeySequence& sequence : QKeySequence::keyBindings(action)) {
            SCOPED_TRACE(sequence.toString().toStdString());
            QTest::keySequence(editor(), sequence);
            EXPECT_EQ(spin.Text(), "10");
        }
    }
    // Cut must not have copied the selected "10" over the clipboard either.
    EXPECT_EQ(QApplication::clipboard()->text(), "25");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(SpinEdit, DeleteRemovesCharactersAndUnreadableTextCountsAsZero) {
    editor()->setCursorPosition(0);
    key(Qt::Key_Delete);
    EXPECT_EQ(spin.Text(), "0");
    key(Qt::Key_Delete);
    EXPECT_EQ(spin.Text(), "");
    EXPECT_EQ(spin.Value(), 0);
    // The emptied text stays empty and is reported as such; only Value() turns it into 0.
    EXPECT_EQ(changes, (std::vector<QString>{"0", ""}));
    EXPECT_EQ(beeps, 0);
    // Stepping from empty text starts from 0.
    key(Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "1");
}

TEST_F(SpinEdit, ArrowsAndButtonsStepByOneWithinTheRange) {
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    EXPECT_EQ(spin.Value(), 11);
    TSpinButtons* buttons = spin.buttons();
    QTest::mouseClick(buttons, Qt::LeftButton, Qt::NoModifier, buttons->upRect().center());
    EXPECT_EQ(spin.Value(), 12);
    QTest::mouseClick(buttons, Qt::LeftButton, Qt::NoModifier, buttons->downRect().center());
    EXPECT_EQ(spin.Value(), 11);
    // From 10 the keys give 11, 12, 11 and the buttons 12, 11: one event for each step.
    EXPECT_EQ(changes, (std::vector<QString>{"11", "12", "11", "12", "11"}));

    // At either end a step changes nothing and fires nothing.
    spin.SetValue(0);
    changes.clear();
    key(Qt::Key_Down);
    spin.SetValue(360);
    key(Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "360");
    // The one entry comes from SetValue(360). Down at 0 and Up at 360 added none.
    EXPECT_EQ(changes, (std::vector<QString>{"360"}));
}

TEST_F(SpinEdit, ValuesSetByCodeAreClampedAndFireOnlyWhenTheTextChanges) {
    struct Case {
        int set;
        const char* shown;
    };
    for (const Case& c : {Case{-5, "0"}, Case{361, "360"}, Case{100000, "360"}, Case{42, "42"}}) {
        spin.SetValue(c.set);
        EXPECT_EQ(spin.Text(), c.shown) << c.set;
    }
    // Four calls but three events: 361 and 100000 are both cut to "360", so the second leaves the
    // text as it was.
    EXPECT_EQ(changes, (std::vector<QString>{"0", "360", "42"}));
    // Three characters are enough for 360, the longest value in the range.
    EXPECT_EQ(editor()->maxLength(), 3);
}
