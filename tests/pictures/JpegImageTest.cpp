// JPEG pictures: header at load, decoding at first draw or ahead on the picture worker (pixels
// equal djpeg's), the errors of loading and of decoding, and what a picture draws after a failed
// decode.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>

#include "base/Exceptions.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureWorker.h"
#include "pictures/TJPEGImage.h"
#include "pictures/TPicture.h"
#include "tests/pictures/JpegFixtures.h"
#include "tests/support/Corpus.h"
#include "tests/support/WorkerGate.h"

// After stdio.h (JpegFixtures.h): the library's message codes.
#include <jerror.h>

namespace {
// Drives TPicture mainly from the outside: encoded bytes go into a temporary file, the picture
// loads it, and a draw onto an in-memory canvas triggers or collects the decode. The sizes before
// and after that draw, the message it raised and the pixels it left are then compared. A draw
// reports a failed decode once, so the tests draw through drawFailure first and use drawNatural
// after it, where an error would end the test. Copies share a decode but keep their own record of
// having been drawn, and the address from pixels tells a shared bitmap from an equal one. Two
// tests call decodeJpeg directly, for settings and stopping.
std::string jpegError(int code) { return "JPEG error #" + std::to_string(code); }

// The picture drawn at natural size onto a canvas of its size.
QImage drawNatural(TPicture& picture) {
    QImage canvas(picture.Width(), picture.Height(), QImage::Format_RGB32);
    // A pixel the draw leaves out stays magenta and so shows up as a difference from djpeg's
    // picture.
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect());
    return canvas;
}

// Draws into a throwaway canvas; returns the message of what the draw raised, or "".
std::string drawFailure(TPicture& picture) {
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter painter(&canvas);
    try {
        // An exception that is not an EJPEG passes through and fails the calling test, so "" means
        // that the draw really returned.
        picture.Draw(painter, canvas.rect());
    } catch (const EJPEG& error) {
        return error.Message();
    }
    return {};
}

// The address of the decoded pixels: constBits does not detach, so two pictures give the same
// address only when they share one buffer. The cast to a reference throws std::bad_cast if the
// graphic is of another kind.
const uchar* pixels(const TPicture& picture) {
    return dynamic_cast<const TJPEGImage&>(*picture.Graphic()).Bitmap().constBits();
}

class JpegImageTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes into a
    // directory that was not made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string file(const std::string& name, const Bytes& bytes) {
        return writeFile(dir, name, bytes);
    }
    // Each test gets its own fixture object and so its own directory, removed with its files
    // afterwards; that lets several tests use a name such as photo.jpg.
    QTemporaryDir dir;
};
}  // namespace

TEST_F(JpegImageTest, LoadReadsTheHeaderOnlyAndSizesNeverDecode) {
    const struct {
        const char* name;
        JpegFixtureOptions options;
        // These stand in the opposite order to the options: {85, true, false} is quality,
        // progressive, grayscale, so that row ends with false, true.
        bool grayscale, progressive;
    } cases[] = {
        {"baseline.jpg", {}, false, false},
        {"progressive.jpg", {85, true, false}, false, true},
        {"grey.jpg", {85, false, true}, true, false},
    };
    for (const auto& c : cases) {
        TPicture picture;
        // Neither 61 nor 37 is a multiple of 8, so a size rounded up to whole blocks (64 x 40)
        // would be noticed.
        picture.LoadFromFile(file(c.name, encodeJpeg(jpegTestPattern(61, 37), c.options)));
        const auto* jpeg = dynamic_cast<const TJPEGImage*>(picture.Graphic());
        ASSERT_NE(jpeg, nullptr) << c.name;
        EXPECT_EQ(picture.Width(), 61) << c.name;
        EXPECT_EQ(picture.Height(), 37) << c.name;
        EXPECT_EQ(jpeg->header().grayscale, c.grayscale) << c.name;
        EXPECT_EQ(jpeg->header().progressive, c.progressive) << c.name;
        // Checked after the sizes were read, so it covers the load and the size queries together.
        EXPECT_FALSE(jpeg->decoded()) << c.name;
    }
}

TEST_F(JpegImageTest, RejectedHeadersRaiseEJpegWithTheDecodersCode) {
    SKIP_WITHOUT_CORPUS();
    // The first file is a start marker directly followed by an end marker, which is well formed
    // but has no frame; the second begins with the PNG signature where the start marker belongs.
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {file("tables-only.jpg", Bytes{0xff, 0xd8, 0xff, 0xd9}), JERR_NO_IMAGE},
        {file("png.jpg", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}), JERR_NO_SOI},
        {corpusDir() / "jpeg/libjpeg-turbo/monkey12.jpg", JERR_BAD_PRECISION},
        {corpusDir() / "jpeg/generated/testorig-trunc-in-header.jpg", JERR_BAD_HUFF_TABLE},
    };
    for (const auto& c : cases) {
        TPicture picture;
        try {
            picture.LoadFromFile(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const EJPEG& error) {
            EXPECT_EQ(error.Message(), jpegError(c.code)) << c.path;
        }
        // A failed load must not leave a half-loaded graphic behind.
        EXPECT_TRUE(picture.Empty());
    }
}

// Zero bytes are not treated as a rejected header: the load succeeds with a size of 0 x 0, and the
// error comes from the first draw.
TEST_F(JpegImageTest, EmptyFileLoadsAsNothingAndFailsOnceWhenFirstDrawn) {
    TPicture picture;
    picture.LoadFromFile(file("empty.jpg", {}));
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(drawFailure(picture), jpegError(JERR_INPUT_EMPTY));
    EXPECT_EQ(drawFailure(picture), "");
    EXPECT_EQ(picture.Width(), 0);
}

TEST_F(JpegImageTest, FailureBeforeOutputLeavesAnEmptyBitmapDrawnSilentlyFromThenOn) {
    TPicture picture;
    picture.LoadFromFile(file("bad-scan.jpg", jpegWithBadFirstScan(32, 24)));
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(drawFailure(picture), jpegError(JERR_BAD_PROGRESSION));
    // The failed draw replaces the header's 32 x 24 with the size of the bitmap it got, which is
    // empty.
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(drawFailure(picture), "");
    TPicture copy;
    // Copied after the error was reported, so the copy takes over a finished failure and does not
    // raise it again.
    copy.Assign(&picture);
    EXPECT_EQ(drawFailure(copy), "");
}

TEST_F(JpegImageTest, FailureAfterOutputKeepsTheFullBitmap) {
    // A second frame header before the end marker: every row is out before the decoder sees it.
    const Bytes clean = encodeJpeg(jpegTestPattern(32, 24));
    Bytes bytes(clean.begin(), clean.end() - 2);
    // afterJpegMarker gives the offset behind the marker; two back is its 0xff byte, where the
    // copied segment has to begin.
    const std::size_t sof = afterJpegMarker(clean, 0xc0) - 2;
    // The big-endian length counts its own two bytes but not the marker. For three components it
    // is 8 + 3 * 3 = 17, so 19 bytes are copied from sof.
    const std::size_t sofLength = std::size_t(clean[sof + 2]) << 8 | clean[sof + 3];
    bytes.insert(bytes.end(), clean.begin() + long(sof), clean.begin() + long(sof + 2 + sofLength));
    bytes.insert(bytes.end(), {0xff, 0xd9});

    TPicture picture;
    picture.LoadFromFile(file("two-frames.jpg", bytes));
    EXPECT_EQ(drawFailure(picture), jpegError(JERR_SOF_DUPLICATE));
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Height(), 24);
    TPicture reference;
    reference.LoadFromFile(file("clean.jpg", clean));
    // drawNatural does not catch errors, so this relies on the drawFailure above having used up
    // the one report.
    EXPECT_EQ(imageDifference(drawNatural(picture), drawNatural(reference)), "");
}

// The cut removes the end marker and the later picture data, but the size still comes from the
// intact header, and the missing data is no error.
TEST_F(JpegImageTest, TruncatedFileDecodesWithoutError) {
    const Bytes whole = encodeJpeg(jpegTestPattern(64, 64));
    TPicture picture;
    picture.LoadFromFile(
        file("half.jpg", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2))));
    EXPECT_EQ(drawFailure(picture), "");
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 64);
}

TEST_F(JpegImageTest, HeaderBeyondTheLimitsLoadsButFailsToDrawWithoutAllocating) {
    // The frame header claims 60000 x 60000 (3.6 gigapixels) over a 16 x 16 picture's data.
    Bytes bytes = encodeJpeg(jpegTestPattern(16, 16));
    const std::size_t sof = afterJpegMarker(bytes, 0xc0);  // length (2), precision, height, width
    ASSERT_GT(sof, 0u);
    // From sof, the height is at +3 and +4 and the width at +5 and +6, high byte first: 60000 is
    // 234 * 256 + 96. It stays below libjpeg's own limit of 65500 a side, so the header itself is
    // accepted.
    for (const std::size_t at : {sof + 3, sof + 5}) {
        bytes[at] = 60000 >> 8;
        bytes[at + 1] = 60000 & 0xff;
    }
    TPicture picture;
    picture.LoadFromFile(file("huge.jpg", bytes));
    EXPECT_EQ(picture.Width(), 60000);
    QImage canvas(16, 16, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // The canvas is tiny, so the claimed picture is the only large thing here. The type is checked
    // directly because drawFailure handles EJPEG alone.
    EXPECT_THROW(picture.Draw(painter, canvas.rect()), EOutOfMemory);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_NO_THROW(picture.Draw(painter, canvas.rect()));
}

// Grey-scale files are decoded to at most 236 grey levels, as djpeg -colors 236 does.
TEST_F(JpegImageTest, DecodedPixelsEqualDjpegs) {
    SKIP_WITHOUT_DJPEG();
    std::vector<std::string> paths = {
        file("odd-420.jpg", encodeJpeg(jpegTestPattern(61, 37))),
        file("q100.jpg", encodeJpeg(jpegTestPattern(50, 33), {100, false, false})),
        file("progressive.jpg", encodeJpeg(jpegTestPattern(61, 37), {75, true, false})),
        file("grey.jpg", encodeJpeg(jpegTestPattern(45, 20), {85, false, true})),
        file("grey-progressive.jpg", encodeJpeg(jpegTestPattern(45, 20), {85, true, true})),
    };
    const std::vector<std::string> rejected = {"monkey12.jpg", "testorig12.jpg",
                                               "testorig-trunc-in-header.jpg"};
    // Without the corpus the test still runs, on the generated files.
    if (std::filesystem::is_directory(corpusDir() / "jpeg"))
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(corpusDir() / "jpeg"))
            if (entry.path().extension() == ".jpg" &&
                std::find(rejected.begin(), rejected.end(), entry.path().filename()) ==
                    rejected.end())
                paths.push_back(entry.path());

    for (const std::string& path : paths) {
        TPicture picture;
        picture.LoadFromFile(path);
        const bool grey = dynamic_cast<const TJPEGImage*>(picture.Graphic())->header().grayscale;
        const QImage expected =
            djpegImage(path, grey ? QStringList{"-colors", "236"} : QStringList{});
        // Ends the whole test, so the paths after this one are not compared.
        ASSERT_FALSE(expected.isNull()) << path;
        // This draw decodes; drawNatural then paints the finished bitmap, so a failure is reported
        // with its message here.
        EXPECT_EQ(drawFailure(picture), "") << path;
        EXPECT_EQ(imageDifference(drawNatural(picture), expected), "") << path;
    }
}

TEST_F(JpegImageTest, EightBitModeQuantisesLikeDjpeg) {
    SKIP_WITHOUT_DJPEG();
    const std::string path = file("colour.jpg", encodeJpeg(jpegTestPattern(80, 60)));
    const Bytes bytes = encodeJpeg(jpegTestPattern(80, 60));
    JpegSettings settings;
    settings.pixelFormat = JpegPixelFormat::Bits8;
    const JpegDecodeResult result = decodeJpeg(bytes.data(), bytes.size(), settings, kImageLimits);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.image.format(), QImage::Format_Indexed8);
    EXPECT_LE(result.image.colorCount(), 236);
    // Both sides are converted to RGB888 first, so the two palettes may list their colours in a
    // different order.
    EXPECT_EQ(imageDifference(result.image, djpegImage(path, {"-colors", "236"})), "");
}

TEST_F(JpegImageTest, AdobeCmykShowsItsTrueColours) {
    SKIP_WITHOUT_CORPUS();
    // The sample is red at the top left and black at the bottom right.
    TPicture picture;
    picture.LoadFromFile(corpusDir() / "jpeg/pillow/pil_sample_cmyk.jpg");
    const QImage drawn = drawNatural(picture);
    const QColor topLeft = drawn.pixelColor(0, 0);
    const QColor bottomRight = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
    // Adobe files store CMYK inverted. Pure red (C 0, M 255, Y 255, K 0) read without turning it
    // back is C 255, M 0, Y 0, K 255, which is black and fails this bound.
    EXPECT_GT(topLeft.red(), 200);
    EXPECT_LT(topLeft.green(), 80);
    EXPECT_LT(topLeft.blue(), 80);
    // value() is the largest of the three channels, so this requires all of them to be dark.
    EXPECT_LT(bottomRight.value(), 40);
}

// One decode serves the picture and every copy, whichever of the worker and a draw gets to it
// first; a copy's first draw waits for a decode that is running.
TEST_F(JpegImageTest, CopiesBeforeDuringAndAfterThePreparedDecodeShareItsOneResult) {
    const std::string path = file("photo.jpg", encodeJpeg(jpegTestPattern(300, 200)));
    // Each call loads the file anew, so two prepared pictures are independent; sharing comes from
    // Assign.
    const auto prepared = [&] {
        auto picture = std::make_unique<TPicture>();
        picture->LoadFromFile(path);
        picture->prepare(QSize(150, 100));
        return picture;
    };
    {
        SCOPED_TRACE("copy while the decode waits behind other work: the draw decodes");
        WorkerGate gate;
        const auto busy = prepared();
        // Has to come before source is prepared: the worker is then held with busy's job, and
        // source's job queues behind it.
        gate.waitUntilHeld();
        const auto source = prepared();
        TPicture copy;
        copy.Assign(source.get());
        // The gate is still shut, so this draw has to decode by itself; if it waited for the
        // worker, it would never return.
        EXPECT_EQ(drawFailure(copy), "");
        gate.open();
        // Lets the worker get past source's queued job before the addresses are compared, so a
        // second result put in place of the first would show.
        PictureWorker::waitIdle();
        EXPECT_EQ(drawFailure(*source), "");
        EXPECT_EQ(pixels(*source), pixels(copy));
    }
    {
        SCOPED_TRACE("copy while the worker decodes: the draw waits for it");
        WorkerGate gate;
        const auto source = prepared();
        gate.waitUntilHeld();
        TPicture copy;
        copy.Assign(source.get());
        // The draw below blocks this thread until the decode ends, so the opening has to be
        // arranged beforehand; an open() after the draw would not be reached.
        gate.openSoon();
        EXPECT_EQ(drawFailure(copy), "");
        EXPECT_EQ(drawFailure(*source), "");
        EXPECT_EQ(pixels(*source), pixels(copy));
    }
    {
        SCOPED_TRACE("copy after the decode: it arrives at the first draw of each");
        const auto source = prepared();
        PictureWorker::waitIdle();
        TPicture copy;
        copy.Assign(source.get());
        // The worker has finished, yet the copy does not count as decoded: a result is taken over
        // at a draw.
        EXPECT_FALSE(dynamic_cast<const TJPEGImage&>(*copy.Graphic()).decoded());
        EXPECT_EQ(drawFailure(copy), "");
        EXPECT_EQ(drawFailure(*source), "");
        EXPECT_EQ(pixels(*source), pixels(copy));
        // Loaded without prepare or Assign, so it has a decode of its own and is compared by pixel
        // values, not by address.
        TPicture reference;
        reference.LoadFromFile(path);
        EXPECT_EQ(imageDifference(drawNatural(copy), drawNatural(reference)), "");
    }
}

// A decode that failed on the worker changes nothing until a picture is drawn: each picture's
// first draw raises it once and only then takes the decoded size.
TEST_F(JpegImageTest, APreparedDecodeThatFailsKeepsTheHeaderSizeUntilEachFirstDraw) {
    TPicture source;
    source.LoadFromFile(file("bad-scan.jpg", jpegWithBadFirstScan(32, 24)));
    source.prepare(QSize(32, 24));
    PictureWorker::waitIdle();
    // The decode has already failed on the worker by now, but nothing has been drawn, so the
    // header's size still stands.
    EXPECT_EQ(source.Width(), 32);
    EXPECT_EQ(source.Height(), 24);
    TPicture shown;
    shown.Assign(&source);
    EXPECT_EQ(shown.Width(), 32);
    EXPECT_EQ(drawFailure(shown), jpegError(JERR_BAD_PROGRESSION));
    EXPECT_EQ(drawFailure(shown), "");
    EXPECT_EQ(shown.Width(), 0);
    EXPECT_EQ(shown.Height(), 0);
    // Drawing the copy used up the copy's report only.
    EXPECT_EQ(source.Width(), 32);  // not drawn yet
    TPicture later;
    later.Assign(&shown);  // a copy of a drawn picture has nothing left to report
    EXPECT_EQ(drawFailure(later), "");
}

// The frame made ahead for the show's size paints exactly what scaling at the draw paints.
TEST_F(JpegImageTest, APictureScaledAheadDrawsTheSamePixels) {
    const std::string path = file("photo.jpg", encodeJpeg(jpegTestPattern(301, 203)));
    // The scale is about 1.92 across and 2.01 down, not a whole number either way, so a different
    // way of scaling would change pixels. The rectangle covers x 3 to 159 and y 2 to 102, which
    // leaves a magenta margin that shows painting outside it.
    const QRect rect(3, 2, 157, 101);
    const auto drawn = [&](bool prepare) {
        TPicture picture;
        picture.LoadFromFile(path);
        // There is no wait for the worker before the draw, so the pixels have to match however far
        // its job has come.
        if (prepare) picture.prepare(rect.size());
        QImage canvas(200, 120, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        picture.Draw(painter, rect);
        return canvas;
    };
    EXPECT_EQ(imageDifference(drawn(true), drawn(false)), "");
}

// A decode asked to stop ends before its next few rows and hands back nothing.
TEST_F(JpegImageTest, ADecodeAskedToStopEndsWithinAFewRowsAndGivesNothing) {
    const Bytes bytes = encodeJpeg(jpegTestPattern(64, 200));
    int asked = 0;
    // Says yes on the third question only. A fourth would be answered no and raise the count to 4,
    // so the count of 3 proves both that the decode got that far and that it did not ask again.
    const JpegDecodeResult stopped = decodeJpeg(bytes.data(), bytes.size(), jpegDefaults(),
                                                kImageLimits, [&] { return ++asked == 3; });
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(stopped.image.isNull());
    // Stopping is not an error: the null image without a failure is what tells it from a failed
    // decode.
    EXPECT_FALSE(stopped.failure);
    // The same bytes with a callback that never stops, which shows that the null image came from
    // the stop and not from the file.
    const JpegDecodeResult whole =
        decodeJpeg(bytes.data(), bytes.size(), jpegDefaults(), kImageLimits, [] { return false; });
    EXPECT_EQ(whole.image.size(), QSize(64, 200));
    EXPECT_FALSE(whole.failure);
}
