// The picture holder and the table of formats: choosing the kind by extension, the errors of
// loading, keeping the previous picture on failure, copying and the owner's notification.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "base/Exceptions.h"
#include "pictures/FileFormats.h"
#include "pictures/TJPEGImage.h"
#include "pictures/TPicture.h"
#include "tests/pictures/JpegFixtures.h"

// After stdio.h (JpegFixtures.h): the library's message codes.
#include <jerror.h>

namespace {
// Each test starts with its own empty directory, a valid 40 x 30 JPEG in memory and an empty
// picture whose changes count from zero, so an expected count is the number of announcements the
// test itself has caused.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        jpeg = encodeJpeg(jpegTestPattern(40, 30));
        picture.OnChange = [this] { ++changes; };
    }
    std::string path(const std::string& name) { return dir.path().toStdString() + "/" + name; }

    // The previous picture (a 40 x 30 JPEG) is in place and no change was announced.
    void expectUnchanged(const TGraphic* before) {
        EXPECT_EQ(picture.Graphic(), before);
        EXPECT_EQ(picture.Width(), 40);
        EXPECT_EQ(picture.Height(), 30);
        // The one change is the test's own first load, so this check fits only where exactly one
        // load has succeeded before the failing ones.
        EXPECT_EQ(changes, 1);
    }

    QTemporaryDir dir;
    Bytes jpeg;
    TPicture picture;
    int changes = 0;
};

// Whether a descriptor of this process refers to the file. Looks for that file rather than
// counting descriptors: Qt's own threads may open and close files of theirs meanwhile.
bool isOpen(const std::string& path) {
    // The links under /proc/self/fd hold resolved paths, so the name is resolved too, or a
    // temporary directory reached through a symbolic link would never match. The file must exist,
    // since canonical throws otherwise.
    const std::filesystem::path wanted = std::filesystem::canonical(path);
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor may be closed between the listing and this read. The error code form then
        // gives an empty path, which matches nothing, instead of throwing.
        if (std::filesystem::read_symlink(descriptor.path(), error) == wanted) return true;
    }
    return false;
}
}  // namespace

// The result keeps its letter case and leaves out the dot. A dot in a folder name does not count,
// a colon after the dot leaves no extension, and a name that starts with its only dot is all
// extension.
TEST(pictureExtension, IsWhatFollowsTheLastDotOfTheName) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/p/Beach.JPG", "JPG"},       {"/p/beach.Jpeg", "Jpeg"}, {"/p.d/file", ""},
        {"/p/archive.tar.bmp", "bmp"}, {"/p/name.", ""},          {"/p/a.b:c", ""},
        {"noextension", ""},           {"/p/.jpg", "jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureExtension(c.path), c.extension) << c.path;
}

TEST(FileFormatTable, HoldsTheKindsInOrderAndIsSearchedFromTheLastIgnoringCase) {
    const auto& formats = fileFormats();
    std::vector<std::string> extensions;
    for (const FileFormat& format : formats) extensions.push_back(format.extension);
    EXPECT_EQ(extensions, (std::vector<std::string>{"wmf", "emf", "ico", "bmp", "jpeg", "jpg"}));
    ASSERT_NE(findFileFormat("JpG"), nullptr);
    EXPECT_EQ(findFileFormat("JpG"), &formats.back());
    EXPECT_EQ(findFileFormat("gif"), nullptr);
    EXPECT_EQ(findFileFormat(""), nullptr);

    // A later registration of the same extension wins.
    registerFileFormat("JPG", "test", [] { return std::make_unique<TJPEGImage>(); });
    // The entry was registered as JPG and is found as jpg. Its maker still builds a TJPEGImage, so
    // tests that load .jpg files later in the same process get the same kind of picture.
    EXPECT_EQ(findFileFormat("jpg")->description, "test");
}

TEST_F(PictureTest, LoadsJpegWhateverTheLetterCaseOfItsExtension) {
    for (const char* name : {"Beach.JPG", "beach.Jpeg"}) {
        TPicture loaded;
        loaded.LoadFromFile(writeFile(dir, name, jpeg));
        EXPECT_NE(dynamic_cast<const TJPEGImage*>(loaded.Graphic()), nullptr) << name;
        EXPECT_EQ(loaded.Width(), 40) << name;
        EXPECT_EQ(loaded.Height(), 30) << name;
    }
}

TEST_F(PictureTest, UnknownExtensionIsRejectedWithoutOpeningTheFile) {
    picture.LoadFromFile(writeFile(dir, "before.jpg", jpeg));
    const TGraphic* before = picture.Graphic();
    // The message repeats the extension in the letter case of the path, and without one nothing
    // follows the dot. In folder.jpg/picture the .jpg belongs to the folder, so the message ends
    // in (.) there too.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {path("photo.gif"), "Unknown picture file extension (.gif)"},
        {path("PHOTO.GIF"), "Unknown picture file extension (.GIF)"},
        {path("folder.jpg/picture"), "Unknown picture file extension (.)"},
        {path("ends-in-dot."), "Unknown picture file extension (.)"},
    };
    // None of these files exists: opening would raise EFOpenError instead.
    for (const auto& c : cases) {
        try {
            picture.LoadFromFile(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const EInvalidGraphic& error) {
            EXPECT_STREQ(error.ClassName(), "EInvalidGraphic") << c.path;
            EXPECT_EQ(error.Message(), c.message) << c.path;
        }
        expectUnchanged(before);
    }
}

TEST_F(PictureTest, MissingOrUnreadableFileRaisesFOpenErrorAndKeepsThePicture) {
    picture.LoadFromFile(writeFile(dir, "before.jpg", jpeg));
    const TGraphic* before = picture.Graphic();
    // Linux lets a directory be opened for reading and fails only when its bytes are read, so this
    // case holds the loader to the same error for both.
    std::filesystem::create_directory(path("folder.jpg"));
    for (const std::string& name : {path("missing.jpg"), path("folder.jpg")}) {
        try {
            picture.LoadFromFile(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + name);
        }
        expectUnchanged(before);
    }
}

TEST_F(PictureTest, RejectedJpegHeaderRaisesEJpegAtLoadAndKeepsThePicture) {
    picture.LoadFromFile(writeFile(dir, "before.jpg", jpeg));
    const TGraphic* before = picture.Graphic();
    // The extension alone chooses the kind, so these bytes reach the JPEG reader, which finds no
    // start marker.
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    try {
        picture.LoadFromFile(writeFile(dir, "really-a-gif.jpg", gif));
        ADD_FAILURE() << "loaded";
    } catch (const EJPEG& error) {
        EXPECT_EQ(error.Message(), "JPEG error #" + std::to_string(JERR_NO_SOI));
    }
    expectUnchanged(before);
}

TEST_F(PictureTest, ClosesTheFileOnEveryPath) {
    const std::string good = writeFile(dir, "good.jpg", jpeg);
    // These bytes open with the JPEG start marker, so the load fails further on than it would for
    // a file of another kind.
    const std::string bad = writeFile(dir, "bad.jpg", Bytes{0xff, 0xd8, 0xff, 0x00});
    {
        // A stream known to be open proves that isOpen can see one; otherwise the checks below
        // would pass even if it always returned false. The block closes the stream before the
        // loads.
        std::ifstream held(good);
        ASSERT_TRUE(isOpen(good)) << "the check cannot see open files";
    }
    picture.LoadFromFile(good);
    EXPECT_FALSE(isOpen(good));
    EXPECT_THROW(picture.LoadFromFile(bad), EJPEG);
    EXPECT_FALSE(isOpen(bad));
}

TEST_F(PictureTest, AnnouncesEveryLoadCopyAndClear) {
    picture.LoadFromFile(writeFile(dir, "a.jpg", jpeg));
    EXPECT_EQ(changes, 1);
    TPicture other;
    // The other holder has no OnChange, so this load leaves the count at 1 and the next step
    // counts the Assign alone.
    other.LoadFromFile(writeFile(dir, "b.jpg", encodeJpeg(jpegTestPattern(8, 9))));
    picture.Assign(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(picture.Width(), 8);
    picture.Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(picture.Empty());
}

TEST_F(PictureTest, CopyingFromNoneOrAnEmptyHolderEmptiesTheTarget) {
    TPicture empty;
    for (const TPicture* source :
         {static_cast<const TPicture*>(nullptr), static_cast<const TPicture*>(&empty)}) {
        // Filled again on each round, so that Assign has a picture to remove both times.
        picture.LoadFromFile(writeFile(dir, "a.jpg", jpeg));
        picture.Assign(source);
        EXPECT_TRUE(picture.Empty());
        EXPECT_EQ(picture.Width(), 0);
        EXPECT_EQ(picture.Height(), 0);
        QImage canvas(4, 4, QImage::Format_RGB32);
        canvas.fill(Qt::blue);
        QPainter painter(&canvas);
        picture.Draw(painter, QRect(0, 0, 4, 4));  // draws nothing
        painter.end();
        EXPECT_EQ(canvas.pixel(1, 1), QColor(Qt::blue).rgb());
    }
}

TEST_F(PictureTest, CopySharesTheLoadedDataAndDecodesOnItsOwnFirstDraw) {
    picture.LoadFromFile(writeFile(dir, "a.jpg", jpeg));
    TPicture copy;
    copy.Assign(&picture);
    const auto* source = dynamic_cast<const TJPEGImage*>(picture.Graphic());
    const auto* copied = dynamic_cast<const TJPEGImage*>(copy.Graphic());
    ASSERT_TRUE(source && copied);
    // Two distinct objects, each with its own decoded state, which the two checks after the draw
    // rely on.
    EXPECT_NE(source, copied);
    EXPECT_EQ(copy.Width(), 40);
    EXPECT_EQ(copy.Height(), 30);

    QImage canvas(40, 30, QImage::Format_RGB32);
    QPainter painter(&canvas);
    copy.Draw(painter, QRect(0, 0, 40, 30));
    EXPECT_TRUE(copied->decoded());
    EXPECT_FALSE(source->decoded());

    // A copy of a drawn picture shares its pixels.
    TPicture second;
    second.Assign(&copy);
    const auto* shared = dynamic_cast<const TJPEGImage*>(second.Graphic());
    ASSERT_TRUE(shared && shared->decoded());
    // Equal addresses are required, because a deep copy would hold equal pixels in a buffer of its
    // own.
    EXPECT_EQ(shared->Bitmap().constBits(), copied->Bitmap().constBits());
}
