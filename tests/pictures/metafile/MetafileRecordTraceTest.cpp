// The record trace: what playback tells its observer of each record of small hand-made files,
// in both forms, up to the record that ends playback; and the formats' names of the types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/RecordNames.h"
#include "pictures/metafile/RecordingBackend.h"
#include "tests/pictures/metafile/MetafileFixtures.h"

using namespace fixture;

namespace {

// The function numbers the Windows rows write into their records; the expected lines show them as
// META_RECTANGLE and META_POLYGON.
constexpr std::uint16_t kWmfRectangle = 0x041B, kWmfPolygon = 0x0324;
constexpr std::uint32_t kEmrStretchDIBits = 81;

// One playback seen from both sides: the lines its observer gathered and the result it returned,
// so a test can check that the last line and the result agree.
struct Traced {
    std::vector<std::string> lines;
    PlayResult result;
};

// Turns each event into its text inside the callback, so nothing of the event has to outlive the
// call.
class Lines : public RecordObserver {
public:
    void recordRead(const RecordEvent& event) override { lines.push_back(describeRecord(event)); }
    std::vector<std::string> lines;
};

// Plays the bytes through the real loader and player. What the backend records is ignored, since
// only the observer's lines and the result matter here. With the default empty function, playback
// has nothing to ask whether the picture is still wanted.
Traced trace(const Bytes& bytes, const std::function<bool()>& abandoned = {}) {
    const auto data = readMetafile(std::make_shared<const FileContent>(bytes));
    RecordingBackend backend;
    Lines observer;
    const PlayResult result =
        playMetafile(*data, backend, QRect(0, 0, 101, 51), DisplayMetrics(), abandoned, &observer);
    return {observer.lines, result};
}

// Each expected line reads: offset in the file, name or number, size in bytes, outcome. The sizes
// include the record's own header, so each offset is the previous offset plus the previous size.
TEST(MetafileRecordTrace, EachRecordWithItsNameOffsetSizeAndOutcome) {
    struct Row {
        const char* what;
        Bytes file;
        std::vector<std::string> expected;
        PlayResult result;
    };
    Bytes hugePolygon;  // bounds, then a point count that the record cannot hold
    for (int i = 0; i < 4; ++i) put32(hugePolygon, 0);
    // At 8 bytes a point this count asks for 2 GB, while the record has 28 bytes: 8 of header, 16
    // of bounds and 4 of count.
    put32(hugePolygon, 0x10000000);
    // In the first row the header takes 108 bytes, the rectangle 8 + 16 = 24 and so starts the
    // next record at 132, and so on to the end record at 164. Rows that end as malformed still
    // hold a later record, which must leave no line. A bitmap that cannot be drawn is milder: its
    // record counts as played and playback finishes. In the Windows rows the first record follows
    // 40 bytes of file headers, and 1000 points are claimed where 4 bytes remain.
    const std::vector<Row> rows = {
        {"enhanced: played, skipped by name and by number, the end",
         EmfWriter()
             .add(EmrRectangle, {0, 0, 5, 5})
             .add(58, {0})  // EMR_SETMITERLIMIT, which the player does not draw
             .add(200, {1, 2, 3})
             .bytes(),
         {"@0 EMR_HEADER 108 played", "@108 EMR_RECTANGLE 24 played",
          "@132 EMR_SETMITERLIMIT 12 skipped", "@144 unnamed 0x00C8 20 skipped",
          "@164 EMR_EOF 20 ended the drawing"},
         PlayResult::Finished},
        {"enhanced: a count the record cannot hold ends playback with it",
         EmfWriter()
             .add(EmrRectangle, {0, 0, 5, 5})
             .raw(EmrPolygon, hugePolygon)
             .add(EmrRectangle, {0, 0, 9, 9})
             .bytes(),
         {"@0 EMR_HEADER 108 played", "@108 EMR_RECTANGLE 24 played",
          "@132 EMR_POLYGON 28 malformed"},
         PlayResult::Malformed},
        {"enhanced: a size past the end of the file",
         EmfWriter().raw(EmrRectangle, {}, 4096).add(EmrRectangle, {0, 0, 9, 9}).bytes(),
         {"@0 EMR_HEADER 108 played", "@108 EMR_RECTANGLE 4096 malformed"},
         PlayResult::Malformed},
        {"enhanced: a bitmap that cannot be drawn says why beside its record",
         EmfWriter()
             // bounds; x, y, source x, y, width, height; a 40-byte header at 80, past the end
             .add(kEmrStretchDIBits,
                  {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, 40, 80, 0, 0, 0x00CC0020, 1, 1})
             .bytes(),
         {"@0 EMR_HEADER 108 played",
          "@108 EMR_STRETCHDIBITS 80 played (bitmap: the bitmap lies outside the record)",
          "@188 EMR_EOF 20 ended the drawing"},
         PlayResult::Finished},
        {"Windows: played, then the end record",
         WmfWriter(0, 0, 100, 50, 1440).add(kWmfRectangle, {0, 0, 5, 5}).bytes(),
         {"@40 META_RECTANGLE 14 played", "@54 META_EOF 6 ended the drawing"},
         PlayResult::Finished},
        {"Windows: a point count past the record's end",
         WmfWriter(0, 0, 100, 50, 1440)
             .add(kWmfPolygon, {1000, 0, 0})
             .add(kWmfRectangle, {0, 0, 5, 5})
             .bytes(),
         {"@40 META_POLYGON 12 malformed"},
         PlayResult::Malformed},
    };
    for (const Row& row : rows) {
        const Traced t = trace(row.file);
        // Whole lists are compared, so a record reported twice, left out or read after the end
        // fails the row too.
        EXPECT_EQ(t.lines, row.expected) << row.what;
        EXPECT_EQ(t.result, row.result) << row.what;
    }
}

// The callback says yes from the first time it is asked, so the header itself is refused and
// neither the rectangle nor the end record is reported.
TEST(MetafileRecordTrace, RecordRefusedOnceNobodyWantsThePicture) {
    const Traced t =
        trace(EmfWriter().add(EmrRectangle, {0, 0, 5, 5}).bytes(), [] { return true; });
    EXPECT_EQ(t.lines, std::vector<std::string>{"@0 EMR_HEADER 108 out of budget"});
    EXPECT_EQ(t.result, PlayResult::OverBudget);
}

TEST(MetafileRecordNames, BothEndsOfEachTableAndTheGaps) {
    EXPECT_EQ(enhancedRecordName(1), "EMR_HEADER");
    EXPECT_EQ(enhancedRecordName(86), "EMR_POLYGON16");
    EXPECT_EQ(enhancedRecordName(122), "EMR_CREATECOLORSPACEW");
    // Zero and 123 lie just outside the table; the other three are holes within it, which must
    // give an empty name and not shift the names after them.
    for (std::uint32_t unnamed : {0u, 69u, 107u, 117u, 123u})
        EXPECT_EQ(enhancedRecordName(unnamed), "") << unnamed;
    EXPECT_EQ(windowsRecordName(0x0000), "META_EOF");
    EXPECT_EQ(windowsRecordName(0x0324), "META_POLYGON");
    EXPECT_EQ(windowsRecordName(0x0F43), "META_STRETCHDIB");
    // 0x0324 + 0x100 is 0x0424, which shares its low byte with META_POLYGON: the name must be
    // found by the whole number, not by that byte alone.
    for (std::uint16_t unnamed : {0x0001, 0x0324 + 0x100, 0xFFFF})
        EXPECT_EQ(windowsRecordName(unnamed), "") << unnamed;
}

}  // namespace
