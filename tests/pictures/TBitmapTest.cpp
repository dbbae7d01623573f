// Bitmap pictures through the picture holder: what loads, the errors and where they come from,
// shared copies, and drawing by the scaling rule.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <fstream>

#include "base/Exceptions.h"
#include "pictures/TBitmap.h"
#include "pictures/TPicture.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/pictures/JpegFixtures.h"
#include "tests/support/WorkerGate.h"

using namespace fixtures;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// 2 x 2, 24 bits: top row red, blue; bottom row blue, red.
Bytes twoByTwo() {
    return bmpFile(infoHeader({.width = 2, .height = 2, .bitCount = 24}),
                   {0xFF, 0, 0, 0, 0, 0xFF, 0, 0,    // bottom row: blue, red, padding
                    0, 0, 0xFF, 0xFF, 0, 0, 0, 0});  // top row: red, blue, padding
}

class TBitmapFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    QTemporaryDir dir_;
};

struct LoadCase {
    const char* name;
    Bytes file;
    const char* errorClass;  // nullptr: loads
    const char* message;
    QSize size;
};

}  // namespace

TEST_F(TBitmapFiles, LoadsOrRaisesWhereTheFileSays) {
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1};
    Bytes cutInPixels = twoByTwo();
    cutInPixels.resize(cutInPixels.size() - 5);
    const std::vector<LoadCase> cases = {
        {"empty file", {}, nullptr, "", QSize(0, 0)},
        {"one byte", {'B'}, "EReadError", "Stream read error", {}},
        {"13 bytes", Bytes(13, 'B'), "EReadError", "Stream read error", {}},
        {"a JPEG named .bmp", jpeg, "EInvalidGraphic", "Bitmap image is not valid", {}},
        {"header cut", prefix(twoByTwo(), 30), "EReadError", "Stream read error", {}},
        {"planes 0",
         bmpFile(infoHeader({.planes = 0}), {}),
         "EInvalidGraphic",
         "Bitmap image is not valid",
         {}},
        {"far too many pixels",
         bmpFile(infoHeader({.width = 50000, .height = 50000}), {}),
         "EOutOfMemory",
         "Out of memory",
         {}},
        {"cut inside its pixels", cutInPixels, nullptr, "", QSize(2, 2)},
        {"top-down 3 x 5", bmpFile(infoHeader({.width = 3, .height = -5}), {}), nullptr, "",
         QSize(3, 5)},
    };
    for (const LoadCase& c : cases) {
        TPicture picture;
        picture.LoadFromFile(write("previous.bmp", twoByTwo()));
        const std::string path = write("picture.bmp", c.file);
        std::string raised = "none", message;
        try {
            picture.LoadFromFile(path);
        } catch (const Exception& e) {
            raised = e.ClassName();
            message = e.Message();
        }
        if (c.errorClass) {
            EXPECT_EQ(raised, c.errorClass) << c.name;
            EXPECT_EQ(message, c.message) << c.name;
            EXPECT_EQ(QSize(picture.Width(), picture.Height()), QSize(2, 2))
                << c.name << ": the previous picture stays";
        } else {
            EXPECT_EQ(raised, "none") << c.name << ": " << message;
            EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.size) << c.name;
        }
    }
}

TEST_F(TBitmapFiles, CutPixelsAreZeroAndCopiesShareTheImage) {
    Bytes file = twoByTwo();
    file.resize(file.size() - 8);  // the top row is gone
    TPicture source, copy;
    source.LoadFromFile(write("cut.BMP", file));
    copy.Assign(&source);
    const auto* a = dynamic_cast<const TBitmap*>(source.Graphic());
    const auto* b = dynamic_cast<const TBitmap*>(copy.Graphic());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image().pixel(0, 0), kBlack);
    EXPECT_EQ(a->image().pixel(1, 0), kBlack);
    EXPECT_EQ(a->image().pixel(0, 1), kBlue);
    EXPECT_EQ(a->image().constBits(), b->image().constBits()) << "no pixels copied";
}

TEST(TBitmap, DrawsWholeRowsAndColumnsScaledOrAPlainCopy) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(std::make_shared<const FileContent>(twoByTwo()));
    QImage canvas(6, 5, QImage::Format_RGB32);
    canvas.fill(Qt::green);
    {
        QPainter p(&canvas);
        bitmap.Draw(p, QRect(0, 0, 2, 2));  // natural size
        bitmap.Draw(p, QRect(2, 1, 4, 4));  // twice the size: each pixel a 2 x 2 block
    }
    EXPECT_EQ(canvas.pixel(0, 0), kRed);
    EXPECT_EQ(canvas.pixel(1, 0), kBlue);
    EXPECT_EQ(canvas.pixel(0, 1), kBlue);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(2 + x, 1 + y), ((x < 2) == (y < 2)) ? kRed : kBlue) << x << y;
}

// The pixels are decoded ahead on the worker with the frame the show draws; a copy shares both,
// and the frame paints what drawing the bitmap here paints.
TEST(TBitmap, PreparedPixelsComeFromTheWorkerAndPaintAsDrawnHere) {
    Bytes pixels;
    for (int i = 0; i < 4 * 4; ++i)
        append(pixels, {std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 7)});
    const auto file = std::make_shared<const FileContent>(
        bmpFile(infoHeader({.width = 4, .height = 4, .bitCount = 24}), pixels));
    const auto drawn = [](TGraphic& graphic) {
        QImage canvas(2, 2, QImage::Format_RGB32);
        canvas.fill(Qt::green);
        QPainter painter(&canvas);
        graphic.Draw(painter, QRect(0, 0, 2, 2));
        painter.end();
        return canvas;
    };
    TBitmap here, ahead;
    here.LoadFromBytes(file);
    ahead.LoadFromBytes(file);
    {
        WorkerGate gate;
        ahead.prepare(QSize(2, 2));
        gate.waitUntilHeld();
        EXPECT_FALSE(ahead.readyToDraw());
        EXPECT_EQ(QSize(ahead.Width(), ahead.Height()), QSize(4, 4)) << "from the header";
    }  // lets the work through and waits for it
    const std::unique_ptr<TGraphic> copy = ahead.Clone();
    EXPECT_TRUE(ahead.readyToDraw());
    EXPECT_TRUE(copy->drawsReadyFrame(QRect(0, 0, 2, 2)));
    EXPECT_EQ(imageDifference(drawn(*copy), drawn(here)), "");
    EXPECT_EQ(ahead.image().constBits(), dynamic_cast<const TBitmap&>(*copy).image().constBits());
}
