// Regions of many rectangles at whole output pixels: only what lies in view is combined, and
// the union is paid for before it is built.

#include <gtest/gtest.h>

#include <vector>

#include "pictures/metafile/PixelRegion.h"

namespace {

const QRectF kView(0, 0, 100, 100);

// Columns a pixel wide, two apart from left, each a row lower than the last, reaching to bottom.
std::vector<QRectF> staircase(int count, double left, double bottom) {
    std::vector<QRectF> columns;
    for (int i = 0; i < count; ++i)
        columns.emplace_back(QPointF(left + 2 * i, i), QPointF(left + 2 * i + 1, bottom));
    return columns;
}

TEST(PixelRegion, PiecesOutOfViewAreDroppedBeforeTheyAreCombined) {
    // United in full, 6,000 columns would make 18 million rectangles.
    PlayBudget budget;
    const QPainterPath beside =
        regionOutline(staircase(6000, 500, 1e6), QTransform(), kView, budget);
    EXPECT_TRUE(beside.isEmpty());
    EXPECT_FALSE(budget.spent());
    EXPECT_EQ(budget.left(), PlayBudget::kLimit);
}

TEST(PixelRegion, WhatIsInViewKeepsItsPixels) {
    // Twenty columns from x = 90: five lie in view (and a pixel beyond it), cut at its edge.
    PlayBudget budget;
    const QRegion kept =
        toPixelRegion(regionOutline(staircase(20, 90, 1e6), QTransform(), kView, budget));
    QRegion want;
    for (int i = 0; i < 6; ++i) want += QRect(QPoint(90 + 2 * i, i), QPoint(90 + 2 * i, 100));
    EXPECT_EQ(kept, want);
}

TEST(PixelRegion, AUnionThatCannotBePaidForIsNotBuilt) {
    // 50 columns in view give up to 50 rectangles on each of 100 rows.
    PlayBudget budget;
    ASSERT_TRUE(budget.charge(PlayBudget::kLimit - 1000));
    EXPECT_TRUE(regionOutline(staircase(50, 0, 100), QTransform(), kView, budget).isEmpty());
    EXPECT_TRUE(budget.spent());
}

TEST(PixelRegion, AUnionOfMoreRectanglesThanAnyPictureHoldsIsRefused) {
    // 400 columns in a view of 1000 x 1000: about 80,000 rectangles, some on every row.
    PlayBudget budget;
    EXPECT_TRUE(
        regionOutline(staircase(400, 0, 1000), QTransform(), QRectF(0, 0, 1000, 1000), budget)
            .isEmpty());
    // 200 columns, about 20,000 rectangles, are kept.
    EXPECT_FALSE(
        regionOutline(staircase(200, 0, 1000), QTransform(), QRectF(0, 0, 1000, 1000), budget)
            .isEmpty());
}

}  // namespace
