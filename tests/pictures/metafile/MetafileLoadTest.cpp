// Reading metafiles: which form the content makes, the headers that must hold, the errors, and
// the size in screen pixels of each form.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "base/Exceptions.h"
#include "pictures/TPicture.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/TMetafile.h"
#include "tests/pictures/metafile/MetafileFixtures.h"

using namespace fixture;

namespace {

// Copies the bytes into an immutable shared buffer, the form that readMetafile and LoadFromBytes
// take, so a test can go on changing its own array.
std::shared_ptr<const FileContent> share(const Bytes& b) {
    return std::make_shared<const FileContent>(b);
}

// Resolution across and down, then pixels, then millimetres. The figures agree with each other:
// 1024 pixels over 271 mm is about 96 to the inch.
const DisplayMetrics kDisplay96{96, 96, 1024, 768, 271, 203};

class MetafileFile : public ::testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.path().toStdString() + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the path. Binary mode keeps newline bytes from being translated.
        // Empty input still creates a file, of zero length.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    QTemporaryDir dir;
};

// The extensions are crossed on purpose: a loader that went by the name would pick the wrong form
// in both halves.
TEST_F(MetafileFile, ContentNotExtensionChoosesTheForm) {
    TPicture picture;
    picture.LoadFromFile(write("enhanced.wmf", EmfWriter().bytes()));
    const auto* emf = dynamic_cast<const TMetafile*>(picture.Graphic());
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->data()->form, MetafileForm::Enhanced);

    picture.LoadFromFile(write("placeable.EMF", WmfWriter(0, 0, 96, 96, 96).bytes()));
    const auto* wmf = dynamic_cast<const TMetafile*>(picture.Graphic());
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->data()->form, MetafileForm::Placeable);
}

TEST_F(MetafileFile, InvalidContentKeepsThePreviousPicture) {
    TPicture picture;
    picture.LoadFromFile(write("good.wmf", WmfWriter(0, 0, 1440, 720, 1440).bytes()));
    const TGraphic* before = picture.Graphic();
    for (const char* name : {"empty.wmf", "empty.emf"}) {
        try {
            picture.LoadFromFile(write(name, {}));
            FAIL() << name << " loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Metafile is not valid") << name;
        }
    }
    EXPECT_THROW(picture.LoadFromFile(write("plain.wmf", WmfWriter(0, 0, 9, 9, 96).plain())),
                 EInvalidGraphic);
    // The same pointer as before shows that the failed loads neither cleared the picture nor put a
    // new graphic in its place.
    EXPECT_EQ(picture.Graphic(), before);
}

// What must hold for each form, one broken field per row.
TEST(MetafileLoad, BrokenHeadersAreRejected) {
    const Bytes wmf = WmfWriter(0, 0, 100, 100, 96).bytes();
    const Bytes emf = EmfWriter().bytes();
    struct Row {
        const char* what;
        Bytes bytes;
        // Which error the row expects: true for a read that runs out of bytes, false for content
        // refused as invalid.
        bool readError;
    };
    std::vector<Row> rows;
    rows.push_back({"placeable header cut short", Bytes(wmf.begin(), wmf.begin() + 21), false});
    Bytes badKey = wmf;
    // Flipping one bit guarantees a different value whatever the byte held.
    badKey[0] ^= 1;
    rows.push_back({"wrong key", badKey, false});
    Bytes badSum = wmf;
    badSum[20] ^= 1;
    rows.push_back({"wrong checksum", badSum, false});
    Bytes badBox = wmf;
    badBox[6] ^= 1;  // the box changes, the checksum no longer matches
    rows.push_back({"checksum over the first ten words", badBox, false});
    Bytes badWindows = wmf;
    // The placeable header takes 22 bytes, so this is the second word of the Windows header. The
    // checksum covers only the first 20 bytes and still matches, which leaves the Windows header's
    // own check to refuse the file.
    badWindows[24] = 7;  // Windows header size in words
    rows.push_back({"Windows header after the placeable one", badWindows, false});
    rows.push_back({"placeable header alone", Bytes(wmf.begin(), wmf.begin() + 22), false});
    Bytes shortEmf = emf;
    shortEmf.pop_back();
    rows.push_back({"enhanced file shorter than its declared size", shortEmf, true});
    Bytes hundred(emf.begin(), emf.begin() + 100);  // not more than 100 bytes: not enhanced
    rows.push_back({"enhanced header of exactly 100 bytes", hundred, false});
    Bytes tinyTotal = emf;
    // Offset 48 holds the file's total size in bytes; the content itself stays whole, so only the
    // declared number is wrong.
    set32(tinyTotal, 48, 96);
    rows.push_back({"declared total size under the header", tinyTotal, false});
    Bytes badSignature = emf;
    badSignature[40] = 'X';
    rows.push_back({"no EMF signature", badSignature, false});

    for (const Row& row : rows) {
        try {
            readMetafile(share(row.bytes));
            // Not fatal, unlike FAIL, so the remaining rows are still tried.
            ADD_FAILURE() << row.what << ": loaded";
        } catch (const EReadError& e) {
            EXPECT_TRUE(row.readError) << row.what;
            EXPECT_EQ(e.Message(), "Stream read error");
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(row.readError) << row.what;
            EXPECT_EQ(e.Message(), "Metafile is not valid");
        }
    }
}

TEST(MetafileLoad, EnhancedReadsOnlyItsDeclaredSize) {
    Bytes emf = EmfWriter().bytes();
    const std::size_t declared = emf.size();
    emf.resize(declared + 40, 0xEE);  // trailing bytes that are no records
    const auto data = readMetafile(share(emf));
    // The end of the records comes from the size in the header, not from the length of the
    // content, so the 40 filler bytes are never taken for a record.
    EXPECT_EQ(data->recordsEnd, declared);
}

TEST(MetafileSize, PlaceableFollowsTheDisplayResolution) {
    // 1440 units at 1440 per inch are one inch, 2540 hundredths of a millimetre; 720 units are
    // half of that.
    const auto data = readMetafile(share(WmfWriter(0, 0, 1440, 720, 1440).bytes()));
    EXPECT_EQ(data->mmWidth, 2540);
    EXPECT_EQ(data->mmHeight, 1270);
    EXPECT_EQ(metafilePixelSize(*data, kDisplay96), QSize(96, 48));
    DisplayMetrics display120 = kDisplay96;
    display120.dpiX = 200;  // only the vertical resolution counts
    display120.dpiY = 120;
    // Height follows the same resolution: half an inch at 120 is 60. Had dpiX been used, the width
    // would be 200.
    EXPECT_EQ(metafilePixelSize(*data, display120), QSize(120, 60));
}

TEST(MetafileSize, RoundsToNearestWithTiesToEven) {
    // 3 units at 8 per inch = 952.5 hundredths of a millimetre -> 952.
    const auto data = readMetafile(share(WmfWriter(0, 0, 3, 5, 8).bytes()));
    EXPECT_EQ(data->mmWidth, 952);
    // Both values are needed: rounding halves up would give 953 for the width, and cutting them
    // off would give 1587 here.
    EXPECT_EQ(data->mmHeight, 1588);  // 1587.5 -> 1588
}

TEST(MetafileSize, UnitsPerInchZeroUsesTheDisplayAsReferenceDevice) {
    const auto data = readMetafile(share(WmfWriter(0, 0, 96, 48, 0).bytes()));
    EXPECT_EQ(data->mmWidth, 2540);                                // counted at 96 per inch
    DisplayMetrics display{96, 96, 1000, 800, 250, 200};           // 4 pixels per millimetre
    // The size goes through the display's pixels per millimetre, not its dpi: 25.4 * 1000 / 250 =
    // 101.6 and 12.7 * 800 / 200 = 50.8. At 96 dpi it would be 96 x 48.
    EXPECT_EQ(metafilePixelSize(*data, display), QSize(102, 51));  // 25.4 mm, 12.7 mm
}

TEST(MetafileSize, EnhancedUsesItsReferenceDevice) {
    Bytes emf = EmfWriter(2540, 1270).bytes();
    // These offsets are the header's reference device fields, width before height in each pair.
    set32(emf, 72, 1024);  // device pixels
    set32(emf, 76, 768);
    set32(emf, 80, 320);  // device millimetres
    set32(emf, 84, 240);
    const auto data = readMetafile(share(emf));
    EXPECT_EQ(data->mmWidth, 2540);
    // 2540 * 1024 / 32000 = 81.28; 1270 * 768 / 24000 = 40.64
    EXPECT_EQ(metafilePixelSize(*data, kDisplay96), QSize(81, 41));
}

TEST(MetafileCopy, SharesTheLoadedMetafile) {
    TMetafile original;
    original.LoadFromBytes(share(EmfWriter().bytes()));
    const auto copy = original.Clone();
    const auto* metafile = dynamic_cast<const TMetafile*>(copy.get());
    ASSERT_NE(metafile, nullptr);
    // Compares identity, not content: the clone must point at the very metafile already read,
    // without parsing or copying it again.
    EXPECT_EQ(metafile->data(), original.data());
    EXPECT_EQ(copy->Width(), original.Width());
}

}  // namespace
