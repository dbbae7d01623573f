// The owner-drawn slide list: 13 px rows drawn 2 px from the left in the list's colours, selected
// rows in the highlight colours, the focus rectangle, whole rows only, and simple multiple
// selection by mouse and Space.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QtTest/QTest>

#include "platform/controls/ClassicLook.h"
#include "platform/controls/TSlideListBox.h"

namespace {
const QColor kTeal(0, 128, 128);
const QColor kYellow(255, 255, 0);

class SlideListBox : public ::testing::Test {
protected:
    SlideListBox() {
        list.setFont(sansSerifFont(8));
        list.resize(245, 173);
        list.SetColor(kTeal);
        list.SetFontColor(kYellow);
        list.OnClick = [this] { ++clicks; };
    }
    QImage rows() { return list.viewport()->grab().toImage(); }
    QPoint rowPoint(int row) { return QPoint(20, row * TSlideListBox::ItemHeight + 6); }
    std::vector<int> selected() {
        std::vector<int> rows;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Selected(i)) rows.push_back(i);
        return rows;
    }
    // The leftmost column of a row with a pixel other than the background (its text), or -1.
    static int textStart(const QImage& image, int row, const QColor& background) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = row * 13; y < row * 13 + 13; ++y)
                if (image.pixelColor(x, y) != background) return x;
        return -1;
    }
    static bool anyPixel(const QImage& image, int row, const QColor& colour) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = row * 13; y < row * 13 + 13; ++y)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }

    // The desktop's look comes first, so that the list is built with its palette.
    bool classic = (applyClassicLook(), true);
    TSlideListBox list;
    int clicks = 0;
};
}  // namespace

TEST_F(SlideListBox, RowsAreThirteenPixelsInTheListColoursSelectedOnesHighlighted) {
    list.SetItems({"/p/first.jpg", "/p/second.jpg", std::string(300, 'W')});
    list.SetSelected(1, true);
    const QImage image = rows();
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Row 0: list colours, its text starting 2 px from the left edge (give the glyph's side
    // bearing one pixel).
    EXPECT_EQ(image.pixelColor(0, 0), kTeal);
    const int textLeft = textStart(image, 0, kTeal);
    EXPECT_GE(textLeft, TSlideListBox::kTextLeft);
    EXPECT_LE(textLeft, TSlideListBox::kTextLeft + 1);
    // Row 1, from y 13 to 25: the highlight colours over the whole width.
    EXPECT_EQ(image.pixelColor(0, 13), highlight);
    EXPECT_EQ(image.pixelColor(image.width() - 1, 25), highlight);
    EXPECT_FALSE(anyPixel(image, 1, kTeal));
    // Its text in the highlight text colour: the brightest pixel is white, not yellow.
    QColor brightest = highlight;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 13; y < 26; ++y)
            if (image.pixelColor(x, y).lightness() > brightest.lightness())
                brightest = image.pixelColor(x, y);
    EXPECT_GT(brightest.lightness(), 150);
    EXPECT_GE(brightest.blue(), brightest.red() - 16);
    // Row 2's text runs on one line to the right edge: nothing of it below its row.
    bool atRightEdge = false;
    for (int y = 26; y < 39; ++y) atRightEdge |= image.pixelColor(image.width() - 2, y) != kTeal;
    EXPECT_TRUE(atRightEdge);
    for (int y = 39; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), kTeal);
}

TEST_F(SlideListBox, TheFocusedRowHasADottedRectangle) {
    list.SetItems({"/p/a.jpg", "/p/b.jpg"});
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }, 10000));
    list.setFocus();
    ASSERT_TRUE(list.hasFocus());
    const QImage image = rows();
    // The top edge of row 0 alternates; row 1's top edge is plain list colour.
    int changes = 0;
    for (int x = 1; x < 40; ++x)
        if (image.pixelColor(x, 0) != image.pixelColor(x - 1, 0)) ++changes;
    EXPECT_GE(changes, 10);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(image.pixelColor(x, 13), kTeal) << x;
}

TEST_F(SlideListBox, OnlyWholeRowsAreShown) {
    list.show();
    EXPECT_EQ(list.viewport()->height() % TSlideListBox::ItemHeight, 0);
    EXPECT_LE(173 - list.height(), TSlideListBox::ItemHeight - 1);
    list.SetItems(std::vector<std::string>(40, "/p/x.jpg"));
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 40 - list.visibleRows());
}

TEST_F(SlideListBox, AClickOrSpaceTogglesOneRowAndThereIsNoRangeSelection) {
    list.SetItems({"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"});
    list.show();
    QWidget* rowsArea = list.viewport();
    QTest::mouseClick(rowsArea, Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    QTest::mouseClick(rowsArea, Qt::LeftButton, Qt::ShiftModifier, rowPoint(2));
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    QTest::mouseClick(rowsArea, Qt::LeftButton, Qt::NoModifier, rowPoint(0));
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    EXPECT_EQ(list.ItemIndex(), 0);

    // The arrows move the focus only; Space toggles the focused row.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 3);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
    EXPECT_EQ(clicks, 4);
    // Below the last row a click selects nothing.
    QTest::mouseClick(rowsArea, Qt::LeftButton, Qt::NoModifier, rowPoint(6));
    EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
}
