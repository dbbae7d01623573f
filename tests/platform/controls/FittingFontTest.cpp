// The face chosen by its metrics: the preferred one while the texts fit, then a narrow face of
// the same size, then smaller sizes of the preferred face.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/controls/ClassicLook.h"
#include "platform/controls/FittingFont.h"

TEST(FittingFont, PreferredThenNarrowThenSmaller) {
    applyClassicLook();
    const QFont preferred = sansSerifFont();
    const QString text = "Number added to slide show : 999999";
    const int wide = QFontMetrics(preferred).horizontalAdvance(text);

    EXPECT_EQ(fontThatFits(preferred, {text}, wide), preferred);

    const QFont narrow = fontThatFits(preferred, {text, "short"}, wide - 20);
    ASSERT_TRUE(QFontInfo(narrow).family().startsWith("Nimbus Sans Narrow"))
        << "fonts-urw-base35 is not installed";
    EXPECT_EQ(narrow.pixelSize(), preferred.pixelSize());
    EXPECT_LE(QFontMetrics(narrow).horizontalAdvance(text), wide - 20);

    const int narrowWidth = QFontMetrics(narrow).horizontalAdvance(text);
    const QFont smaller = fontThatFits(preferred, {text}, narrowWidth - 1);
    EXPECT_EQ(QFontInfo(smaller).family(), QFontInfo(preferred).family());
    EXPECT_LT(smaller.pixelSize(), preferred.pixelSize());
    EXPECT_LE(QFontMetrics(smaller).horizontalAdvance(text), narrowWidth - 1);
    // Nothing fits: the smallest size tried.
    EXPECT_EQ(fontThatFits(preferred, {text}, 1).pixelSize(), 7);
}
