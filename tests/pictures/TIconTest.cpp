// Icon pictures: load errors, the standard size and placement in any rectangle, the choice among
// several images, mask transparency, PNG images, and an image that cannot be built.

#include <gtest/gtest.h>

#include <QPainter>
#include <fstream>
#include <map>

#include "base/Exceptions.h"
#include "pictures/IcoImage.h"
#include "pictures/IconMetrics.h"
#include "pictures/TIcon.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/support/Corpus.h"

using namespace fixtures;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kGrey = 0xFF808080;

std::shared_ptr<const FileContent> share(const Bytes& b) {
    return std::make_shared<const FileContent>(b);
}

std::string loadError(const Bytes& file) {
    TIcon icon;
    try {
        icon.LoadFromBytes(share(file));
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "loads";
}

// Draws icon into rect on a grey 120 x 100 canvas.
QImage drawn(TIcon& icon, const QRect& rect) {
    QImage canvas(120, 100, QImage::Format_RGB32);
    canvas.fill(kGrey);
    QPainter p(&canvas);
    icon.Draw(p, rect);
    return canvas;
}

}  // namespace

TEST(TIcon, LoadExaminesOnlyTheFirstSixBytes) {
    EXPECT_EQ(loadError({}), "EReadError: Stream read error");
    EXPECT_EQ(loadError({0, 0, 1, 0, 1}), "EReadError: Stream read error");
    EXPECT_EQ(loadError({0, 0, 2, 0, 1, 0}), "EInvalidGraphic: Icon image is not valid");
    EXPECT_EQ(loadError({0, 0, 0, 0, 0, 0}), "loads");
    EXPECT_EQ(loadError({0, 0, 1, 0, 0xFF, 0xFF}), "loads") << "the directory is not read yet";
}

TEST(TIcon, DrawsAtTheStandardSizeAtTheTopLeftCornerOfAnyRectangle) {
    TIcon icon;
    icon.LoadFromBytes(share(iconFile({{32, 32, 24, solidIconImage(32, kRed)}})));
    const QSize standard = standardIconSize();
    const QRect rects[] = {{0, 0, 120, 100}, {10, 20, 4, 4}, {50, 40, 32, 32}, {70, 60, 1, 90}};
    for (const QRect& rect : rects) {
        EXPECT_EQ(QSize(icon.Width(), icon.Height()), standard);
        const QImage canvas = drawn(icon, rect);
        const QRect expected(rect.topLeft(), standard);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                ASSERT_EQ(canvas.pixel(x, y), expected.contains(x, y) ? kRed : kGrey)
                    << "rect " << rect.x() << "," << rect.y() << " at " << x << "," << y;
    }
}

TEST(TIcon, ChoosesTheClosestSizeWithTheMostColoursAndFitsIt) {
    // 16 x 16 (too small), 32 x 32 at 4 bits (fewer colours), 32 x 32 at 24 bits, 48 x 48.
    Bytes fourBit = infoHeader({.width = 32, .height = 64, .bitCount = 4});
    append(fourBit, palette({kBlue}));
    fourBit.resize(40 + 16 * 4 + 32 * 16 + 32 * 4, 0);
    TIcon icon;
    icon.LoadFromBytes(share(iconFile({{16, 16, 24, solidIconImage(16, kBlue)},
                                       {32, 32, 4, fourBit},
                                       {32, 32, 24, solidIconImage(32, kGreen)},
                                       {48, 48, 24, solidIconImage(48, kBlue)}})));
    EXPECT_EQ(drawn(icon, {0, 0, 1, 1}).pixel(5, 5), kGreen);

    // Only a 16 x 16 PNG: read through Qt and fitted to the standard size.
    TIcon png;
    png.LoadFromBytes(share(iconFile({{16, 16, 32, pngBytes(16, 16, kBlue)}})));
    const QImage canvas = drawn(png, {0, 0, 1, 1});
    EXPECT_EQ(canvas.pixel(31, 31), kBlue);
    EXPECT_EQ(canvas.pixel(32, 32), kGrey);
}

TEST(TIcon, TransparentWhereTheMaskSays) {
    std::vector<std::uint32_t> mask(32, 0);
    mask[31] = 0x80000000u;  // top row (stored last), left pixel
    TIcon icon;
    icon.LoadFromBytes(share(iconFile({{32, 32, 24, solidIconImage(32, kRed, mask)}})));
    const QImage canvas = drawn(icon, {0, 0, 50, 50});
    EXPECT_EQ(canvas.pixel(0, 0), kGrey);
    EXPECT_EQ(canvas.pixel(1, 0), kRed);
    EXPECT_EQ(canvas.pixel(0, 31), kRed);
}

TEST(TIcon, CopiesShareTheBuiltImage) {
    TIcon icon;
    icon.LoadFromBytes(share(iconFile({{32, 32, 24, solidIconImage(32, kRed)}})));
    const std::unique_ptr<TGraphic> early = icon.Clone();  // before the first draw
    drawn(icon, {0, 0, 1, 1});
    const std::unique_ptr<TGraphic> late = icon.Clone();
    EXPECT_EQ(dynamic_cast<const TIcon&>(*late).image().constBits(), icon.image().constBits());
    EXPECT_TRUE(dynamic_cast<const TIcon&>(*early).image().isNull()) << "builds on its own draw";
    EXPECT_EQ(drawn(dynamic_cast<TIcon&>(*early), {0, 0, 1, 1}).pixel(5, 5), kRed);
}

TEST(TIcon, TypeZeroIsTheStandardApplicationIcon) {
    TIcon icon;
    icon.LoadFromBytes(share({0, 0, 0, 0, 0, 0}));
    QImage expected(120, 100, QImage::Format_RGB32);
    expected.fill(kGrey);
    QPainter(&expected).drawImage(QPoint(3, 4), standardApplicationIcon());
    EXPECT_EQ(drawn(icon, {3, 4, 10, 10}), expected);
}

TEST(TIcon, AnImageThatCannotBeBuiltRaisesOnceThenDrawsNothing) {
    const Bytes broken[] = {
        iconFile({}),                                                        // no image at all
        {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 24, 0},                       // directory cut short
        iconFile({{32, 32, 24, infoHeader({.planes = 7})}}),                 // bitmap not valid
        iconFile({{32, 32, 32, {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0}}}),  // broken PNG
    };
    for (const Bytes& file : broken) {
        TIcon icon;
        icon.LoadFromBytes(share(file));
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(kGrey);
        QPainter p(&canvas);
        try {
            icon.Draw(p, {0, 0, 40, 40});
            ADD_FAILURE() << "the first draw raises";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Icon image is not valid");
        }
        EXPECT_NO_THROW(icon.Draw(p, {0, 0, 40, 40}));
        std::unique_ptr<TGraphic> copy = icon.Clone();
        EXPECT_NO_THROW(copy->Draw(p, {0, 0, 40, 40}));
        p.end();
        EXPECT_EQ(canvas.pixel(16, 16), kGrey);
    }
}

TEST(TIcon, ImagesBeyondTheLimitsAreOutOfMemoryNotACrash) {
    // PNG and bitmap images checked against the limits before they are decoded.
    const ImageLimits small{1 << 20, 8, 64, 256};
    for (const Bytes& image : {pngBytes(16, 16, kBlue), solidIconImage(16, kBlue)}) {
        const IcoImage::Result result =
            IcoImage::build(iconFile({{16, 16, 32, image}}), standardIconSize(), small);
        EXPECT_EQ(result.failure, DecodeKind::OutOfMemory) << result.failure.reason;
    }
}

TEST(TIcon, EverySampleIconDrawsOrReportsOurError) {
    SKIP_WITHOUT_CORPUS();
    // Every other sample draws; an image cut short is read as far as it goes, and one whose
    // header claims more than its directory (pillow's 65535 x 65535 bomb) at the directory's size.
    const std::map<std::string, std::string> failing = {
        {"ico/image-rs/regression/oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico",
         "Icon image is not valid"},  // PNG header with a bad checksum
        {"ico/image-rs/regression/oom-ff076e7064c13ec1f8e2c5bbbfb7a77a08db2361.ico",
         "Icon image is not valid"},
    };
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpusDir() / "ico")) {
        if (entry.path().extension() != ".ico") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        auto bytes = share(Bytes(std::istreambuf_iterator<char>(in), {}));
        TIcon icon;
        std::string outcome = "draws";
        try {
            icon.LoadFromBytes(bytes);
            drawn(icon, {0, 0, 100, 100});
        } catch (const Exception& e) {
            outcome = e.Message();
        }
        const std::string name = std::filesystem::relative(entry.path(), corpusDir()).string();
        std::cout << "| " << name << " | " << outcome << " |\n";
        const auto f = failing.find(name);
        EXPECT_EQ(outcome, f != failing.end() ? f->second : "draws") << name;
        ++files;
    }
    EXPECT_GT(files, 20);
}

TEST(TIcon, SampleIconsBuildToTheirReferenceRenderings) {
    SKIP_WITHOUT_CORPUS();
    // Built at each reference's own size, so that the image chosen is the one it shows.
    const std::filesystem::path ico = corpusDir() / "ico";
    const std::pair<const char*, const char*> cases[] = {
        {"image-rs/images/bmp-24bpp-mask.ico", "image-rs/reference/bmp-24bpp-mask.ico.png"},
        {"image-rs/images/bmp-32bpp-alpha.ico", "image-rs/reference/bmp-32bpp-alpha.ico.png"},
        {"image-rs/images/lenient-bpp.ico", "image-rs/reference/lenient-bpp.ico.png"},
        {"image-rs/images/multiple_entries_with_different_bit_depth.ico",
         "image-rs/reference/multiple_entries_with_different_bit_depth.ico.png"},
        {"image-rs/images/png-32bpp-alpha.ico", "image-rs/reference/png-32bpp-alpha.ico.png"},
        {"image-rs/images/png_l8.ico", "image-rs/reference/png_l8.ico.png"},
        {"image-rs/images/png_rgb8.ico", "image-rs/reference/png_rgb8.ico.png"},
        {"image-rs/images/smile.ico", "image-rs/reference/smile.ico.png"},
        {"image-rs/images/two-entry-order-test.ico",
         "image-rs/reference/two-entry-order-test.ico.png"},
        {"pillow/hopper_mask.ico", "pillow/hopper_mask.png"},
    };
    for (const auto& [file, reference] : cases) {
        std::ifstream in(ico / file, std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        const QImage expected = QImage(QString::fromStdString((ico / reference).string()))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull()) << reference;
        const IcoImage::Result built = IcoImage::build(bytes, expected.size(), kImageLimits);
        ASSERT_TRUE(built.ok()) << file << ": " << built.failure.reason;
        EXPECT_EQ(built.image, expected) << file;
    }
}
