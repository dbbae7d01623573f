// Bitmaps inside records: a null image always comes with the failure that made it null.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/metafile/RecordDib.h"
#include "tests/pictures/BmpFixtures.h"

using namespace fixtures;

namespace {

// A record holding a 2x2 24-bit bitmap: the header at 0, its bits right after it.
struct RecordCase {
    const char* name;
    Info info;
    // Each row spells out these two, as expected comes after them and rows are filled by position.
    std::uint64_t infoSize = 40;
    std::uint64_t bitsOffset = 40;
    DecodeKind expected;
};

// The header is cut or padded to 40 bytes so that the bits start there. Two rows of 2 x 3 = 6
// bytes, each padded to 8, make 16 bytes of bits and a 56-byte record, whatever size info claims.
Bytes recordOf(const Info& info) {
    Bytes record = infoHeader(info);
    record.resize(40);
    append(record, Bytes(16, 0x7F));
    return record;
}

TEST(RecordDib, ANullBitmapSaysWhy) {
    // In a 56-byte record, 400 lies outside, while a size of 20 fits but is less than the header's
    // 40. The 40000-wide row also lacks most of its bits, yet must report OutOfMemory, not the
    // missing data.
    const std::vector<RecordCase> cases = {
        {"no header", {.width = 2, .height = 2}, 0, 40, DecodeKind::Invalid},
        {"header past the record", {.width = 2, .height = 2}, 400, 40, DecodeKind::Invalid},
        {"bits past the record", {.width = 2, .height = 2}, 40, 400, DecodeKind::Invalid},
        {"JPEG bits", {.width = 2, .height = 2, .compression = 4}, 40, 40, DecodeKind::Invalid},
        {"header cut short", {.width = 2, .height = 2}, 20, 40, DecodeKind::StreamRead},
        {"planes 2", {.width = 2, .height = 2, .planes = 2}, 40, 40, DecodeKind::Invalid},
        {"over the record limits", {.width = 40000, .height = 2}, 40, 40, DecodeKind::OutOfMemory},
    };
    for (const RecordCase& c : cases) {
        PlayBudget budget;
        const Bytes record = recordOf(c.info);
        const RecordBitmap bitmap =
            decodeRecordDib(record, 0, c.infoSize, c.bitsOffset, 16, budget);
        EXPECT_TRUE(bitmap.image.isNull()) << c.name;
        EXPECT_EQ(bitmap.failure, c.expected) << c.name << ": " << bitmap.failure.reason;
        EXPECT_FALSE(bitmap.failure.reason.empty()) << c.name;
    }
}

TEST(RecordDib, DecodesWithItsRowOrderUntilTheBudgetIsSpent) {
    PlayBudget budget;
    const Bytes bottomUp = recordOf({.width = 2, .height = 2});
    const RecordBitmap decoded = decodeRecordDib(bottomUp, 0, 40, 40, 16, budget);
    ASSERT_FALSE(decoded.failure) << decoded.failure.reason;
    EXPECT_EQ(decoded.image.size(), QSize(2, 2));
    EXPECT_FALSE(decoded.topDown);
    // A negative height marks rows stored from the top down.
    EXPECT_TRUE(decodePackedDib(recordOf({.width = 2, .height = -2}), budget).topDown);

    // Counted from left(), so it holds whatever the decodes above have used.
    ASSERT_TRUE(budget.charge(budget.left() - 3 * PlayBudget::kBitmapPixel));  // not 4 pixels
    const RecordBitmap spent = decodePackedDib(bottomUp, budget);
    EXPECT_TRUE(spent.image.isNull());
    EXPECT_EQ(spent.failure, DecodeKind::OutOfMemory) << spent.failure.reason;
}

}  // namespace
