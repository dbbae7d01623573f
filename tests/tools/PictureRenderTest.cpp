// picture-render as a developer runs it: what it prints, what it writes, and how it fails.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "pictures/JpegDecoder.h"
#include "tests/pictures/JpegFixtures.h"

// After stdio.h (JpegFixtures.h): the library's message codes.
#include <jerror.h>

namespace {
struct Rendered {
    int exitCode = -1;
    std::string output;
};

class PictureRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFileInfo(tool()).isExecutable()) << tool().toStdString();
        jpeg = encodeJpeg(jpegTestPattern(40, 30));
    }
    static QString tool() {
        return QCoreApplication::applicationDirPath() + "/../tools/picture-render";
    }
    std::string path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    // Runs the tool in the temporary folder, so that "none" would show up there if written.
    Rendered render(const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(tool(), arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << "picture-render did not finish";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString()};
    }

    QTemporaryDir dir;
    Bytes jpeg;
};
}  // namespace

TEST_F(PictureRenderTest, WritesThePictureAtNaturalSize) {
    const std::string file = writeFile(dir, "photo.jpg", jpeg);
    const Rendered run = render({QString::fromStdString(file), "out.png"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "40x30\n");
    const JpegDecodeResult decoded =
        decodeJpeg(jpeg.data(), jpeg.size(), JpegSettings{}, kImageLimits);
    EXPECT_EQ(imageDifference(QImage(QString::fromStdString(path("out.png"))), decoded.image), "");
}

TEST_F(PictureRenderTest, ShrinksToTheScreenByTheShowsFit) {
    const std::string file = writeFile(dir, "photo.jpg", jpeg);
    // Height first: 10 rows, then 10 / 0.75 = 13.33 columns.
    const Rendered run =
        render({QString::fromStdString(file), "small.png", "--shrink", "--screen", "20x10"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "13x10\n");
    EXPECT_EQ(QImage(QString::fromStdString(path("small.png"))).size(), QSize(13, 10));
}

TEST_F(PictureRenderTest, NoneDrawsWithoutWritingAnything) {
    const std::string file = writeFile(dir, "photo.jpg", jpeg);
    const Rendered run = render({QString::fromStdString(file), "none"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "40x30\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.jpg"});
}

TEST_F(PictureRenderTest, FailurePrintsTheErrorsClassAndMessage) {
    const std::string gif =
        writeFile(dir, "gif.jpg", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
    const std::string cut = writeFile(dir, "cut.jpg", Bytes{0xff, 0xd8, 0xff, 0xd9});
    const struct {
        std::string file;
        std::string output;
    } cases[] = {
        {gif, "EJPEG: JPEG error #" + std::to_string(JERR_NO_SOI) + "\n"},
        {cut, "EJPEG: JPEG error #" + std::to_string(JERR_NO_IMAGE) + "\n"},
        {path("photo.gif"), "EInvalidGraphic: Unknown picture file extension (.gif)\n"},
        {path("missing.jpg"), "EFOpenError: Cannot open file " + path("missing.jpg") + "\n"},
    };
    for (const auto& c : cases) {
        const Rendered run = render({QString::fromStdString(c.file), "out.png"});
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_EQ(run.output, c.output) << c.file;
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("out.png"))));
}

TEST_F(PictureRenderTest, DecodeFailureAtTheDrawIsReportedLikeALoadFailure) {
    const std::string file = writeFile(dir, "bad-scan.jpg", jpegWithBadFirstScan(32, 24));
    const Rendered run = render({QString::fromStdString(file), "out.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "EJPEG: JPEG error #" + std::to_string(JERR_BAD_PROGRESSION) + "\n");
}

TEST_F(PictureRenderTest, EmptyPictureDrawsNothingAsInTheShow) {
    const Rendered run =
        render({QString::fromStdString(writeFile(dir, "empty.jpg", {})), "out.png"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "0x0\n");
}
