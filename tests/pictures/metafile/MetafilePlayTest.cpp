// Playing metafiles: what the player hands its backend for small hand-made files (transforms,
// text alignment, clipping), where a broken record stops, and transparency on a real painter.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/RecordingBackend.h"
#include "pictures/metafile/TMetafile.h"
#include "tests/pictures/metafile/MetafileFixtures.h"
#include "tests/support/WorkerGate.h"

using namespace fixture;

namespace {

constexpr std::uint16_t kWmfRectangle = 0x041B, kWmfSetWindowOrg = 0x020B,
                        kWmfSetWindowExt = 0x020C, kWmfSetMapMode = 0x0103;

struct Played {
    QStringList trace;
    PlayResult result;
};

// Plays into a rectangle one pixel larger than the 100 x 50 frame, so that with the right and
// bottom edges pulled in by one, one logical pixel of the fixtures is one output pixel.
Played play(const Bytes& bytes, QRect rect = QRect(0, 0, 101, 51)) {
    const auto data = readMetafile(std::make_shared<const FileContent>(bytes));
    RecordingBackend backend;
    const PlayResult result = playMetafile(*data, backend, rect);
    return {backend.trace(), result};
}

QStringList paths(const QStringList& trace) { return trace.filter(QRegularExpression("^path")); }

TEST(MetafileTransforms, MapModesWindowViewportAndWorld) {
    struct Row {
        const char* what;
        EmfWriter file;
        const char* expected;
    };
    auto base = [] { return EmfWriter(); };
    std::vector<Row> rows = {
        {"device units", base().add(EmrRectangle, {10, 5, 30, 25}),
         "path M10,5 L30,5 L30,25 L10,25 L10,5"},
        {"anisotropic",
         base()
             .add(EmrSetMapMode, {8})
             .add(EmrSetWindowExt, {1000, 1000})
             .add(EmrSetViewportExt, {100, 50})
             .add(EmrRectangle, {0, 0, 500, 500}),
         "path M0,0 L50,0 L50,25 L0,25 L0,0"},
        {"isotropic keeps the aspect",
         base()
             .add(EmrSetMapMode, {7})
             .add(EmrSetWindowExt, {1000, 1000})
             .add(EmrSetViewportExt, {100, 50})
             .add(EmrRectangle, {0, 0, 500, 500}),
         "path M0,0 L25,0 L25,25 L0,25 L0,0"},
        {"origins",
         base()
             .add(EmrSetMapMode, {8})
             .add(EmrSetWindowOrg, {100, 100})
             .add(EmrSetViewportOrg, {20, 10})
             .add(EmrRectangle, {100, 100, 110, 110}),
         "path M20,10 L30,10 L30,20 L20,20 L20,10"},
        {"hundredths of a millimetre, y up",
         base()
             .add(EmrSetMapMode, {3})
             .add(EmrSetViewportOrg, {0, 50})
             .add(EmrRectangle, {1000, 1000, 2000, 2000}),
         "path M10,40 L20,40 L20,30 L10,30 L10,40"},
        {"world translation",
         base()
             .raw(EmrModifyWorldTransform, worldTransform({1, 0, 0, 1, 40, 3}))
             .add(EmrRectangle, {0, 0, 10, 10}),
         "path M40,3 L50,3 L50,13 L40,13 L40,3"},
    };
    for (Row& row : rows) {
        const QStringList drawn = paths(play(row.file.bytes()).trace);
        ASSERT_EQ(drawn.size(), 1) << row.what;
        EXPECT_TRUE(drawn[0].startsWith(row.expected))
            << row.what << ": " << drawn[0].toStdString();
    }
}

// The isotropic mode makes a unit as long across as down on the reference device, whose pixels
// here are half as tall as they are wide (100 x 200 pixels on 100 x 100 mm): the output, which
// maps the frame back to its own proportions, shows a square as a square. The cut extent is a
// whole number of pixels.
TEST(MetafileTransforms, IsotropicUnitsAreAsLongAcrossAsDownOnTheReferenceDevice) {
    struct Row {
        const char* what;
        std::initializer_list<std::int32_t> window, viewport, rectangle;
        const char* expected;
    };
    const Row rows[] = {
        {"square stays square",
         {100, 100},
         {100, 100},
         {0, 0, 40, 40},
         "path M0,0 L20,0 L20,20 L0,20"},
        // Across is cut from 1000 to 88.375 pixels, kept as 88: 14 units are 176 pixels.
        {"whole pixels", {7, 4}, {1000, 101}, {0, 0, 14, 4}, "path M0,0 L176,0 L176,51 L0,51"},
    };
    for (const Row& row : rows) {
        Bytes file = EmfWriter()
                         .add(EmrSetMapMode, {7})
                         .add(EmrSetWindowExt, row.window)
                         .add(EmrSetViewportExt, row.viewport)
                         .add(EmrRectangle, row.rectangle)
                         .bytes();
        set32(file, 76, 200);  // device height in pixels
        const QStringList drawn = paths(play(file).trace);
        ASSERT_EQ(drawn.size(), 1) << row.what;
        EXPECT_TRUE(drawn[0].startsWith(row.expected))
            << row.what << ": " << drawn[0].toStdString();
    }
}

TEST(MetafileTransforms, LinesAlongAnAxisAreDrawn) {
    const Played p = play(EmfWriter()
                              .add(EmrMoveTo, {10, 0})
                              .add(EmrLineTo, {10, 40})
                              .add(EmrLineTo, {90, 40})
                              .bytes());
    ASSERT_EQ(paths(p.trace).size(), 2);
    EXPECT_TRUE(paths(p.trace)[0].startsWith("path M10,0 L10,40 pen #000000 w1"));
    EXPECT_TRUE(paths(p.trace)[1].startsWith("path M10,40 L90,40 pen #000000 w1"));
}

TEST(MetafileTransforms, FrameIsMappedOntoTheRectangleLessOnePixel) {
    // The 100 x 50 frame into a 201 x 101 rectangle at 10, 20: twice the size.
    const Played p =
        play(EmfWriter().add(EmrRectangle, {0, 0, 100, 50}).bytes(), QRect(10, 20, 201, 101));
    ASSERT_EQ(paths(p.trace).size(), 1);
    EXPECT_TRUE(paths(p.trace)[0].startsWith("path M10,20 L210,20 L210,120 L10,120"));
}

TEST(MetafileTransforms, PlaceableWindowMapsOntoTheRectangle) {
    const Bytes box = WmfWriter(100, 100, 200, 150, 96)
                          .add(kWmfRectangle, {150, 200, 100, 100})  // bottom, right, top, left
                          .bytes();
    // (A rectangle ends one unit short of its right and bottom edges.)
    EXPECT_TRUE(paths(play(box).trace)[0].startsWith("path M0,0 L99,0 L99,49 L0,49"));
    // The file's own window wins over the box, whatever map mode it names.
    const Bytes own = WmfWriter(0, 0, 100, 50, 96)
                          .add(kWmfSetMapMode, {1})
                          .add(kWmfSetWindowOrg, {0, 0})
                          .add(kWmfSetWindowExt, {500, 1000})  // y, x
                          .add(kWmfRectangle, {250, 500, 0, 0})
                          .bytes();
    EXPECT_TRUE(paths(play(own).trace)[0].startsWith("path M0,0 L50,0 L50,25 L0,25"));
}

// The system makes a placeable metafile an enhanced one on the display: the window goes onto
// the picture's size in whole display pixels, the frame (its exact size) onto the rectangle.
TEST(MetafileTransforms, PlaceableWindowGoesOntoWholeDisplayPixels) {
    // 525 x 525 hundredths of a millimetre: 10.5 pixels of a display of 2 pixels a millimetre,
    // rounded to 11; the frame's 10.5 onto the rectangle's 100, the window's 11 onto 104.8.
    const Bytes file = WmfWriter(0, 0, 525, 525, 2540)
                           .add(kWmfRectangle, {526, 526, 0, 0})  // the whole window
                           .bytes();
    const auto trace = [&](const DisplayMetrics& display) {
        RecordingBackend backend;
        playMetafile(*readMetafile(std::make_shared<const FileContent>(file)), backend,
                     QRect(0, 0, 101, 101), display);
        return paths(backend.trace());
    };
    const QStringList whole = trace(DisplayMetrics{96, 96, 500, 400, 250, 200});
    ASSERT_EQ(whole.size(), 1);
    EXPECT_TRUE(whole[0].startsWith("path M0,0 L105,0 L105,105 L0,105")) << whole[0].toStdString();
    // 4 pixels a millimetre: 21 pixels, whole already.
    const QStringList exact = trace(DisplayMetrics{96, 96, 1000, 800, 250, 200});
    ASSERT_EQ(exact.size(), 1);
    EXPECT_TRUE(exact[0].startsWith("path M0,0 L100,0 L100,100 L0,100")) << exact[0].toStdString();
}

// Reference point 50, 30; horizontal alignment moves the text by its width, vertical alignment
// puts the reference point on the top, the baseline or the bottom of the text.
TEST(MetafileText, AlignmentAroundTheReferencePoint) {
    const auto origin = [](std::int32_t align, std::vector<std::int32_t> dx = {}) {
        const Played p = play(EmfWriter()
                                  .add(EmrSetBkMode, {1})
                                  .add(EmrSetTextAlign, {align})
                                  .text(50, 30, u"Abc", dx)
                                  .bytes());
        const QStringList texts = p.trace.filter(QRegularExpression("^text"));
        EXPECT_EQ(texts.size(), 1);
        const auto m = QRegularExpression("at (-?\\d+),(-?\\d+)").match(texts.value(0));
        return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
    };
    constexpr int right = 2, center = 6, bottom = 8, baseline = 24;
    // With advances the width is their sum: 10 + 10 + 10.
    EXPECT_EQ(origin(right | baseline, {10, 10, 10}), QPoint(20, 30));
    EXPECT_EQ(origin(center | baseline, {10, 10, 10}), QPoint(35, 30));
    EXPECT_EQ(origin(baseline, {10, 10, 10}), QPoint(50, 30));
    const QPoint top = origin(0), base = origin(baseline), low = origin(bottom);
    EXPECT_GT(top.y(), base.y());  // the baseline lies an ascent below the top
    EXPECT_LT(low.y(), base.y());  // and a descent above the bottom
    const QPoint l = origin(baseline), c = origin(center | baseline), r = origin(right | baseline);
    EXPECT_NEAR(l.x() - r.x(), 2 * (l.x() - c.x()), 1);
}

TEST(MetafileText, CharacterExtraWidensTheText) {
    // Right-aligned on the baseline at 50, 30: each character's extra 5 moves the start left.
    const auto start = [](std::int16_t extra) {
        const Played p = play(WmfWriter(0, 0, 100, 50, 96)
                                  .add(0x0108, {extra})
                                  .add(0x012E, {2 | 24})
                                  .add(0x0521, {3, 0x6241, 0x0063, 30, 50})  // "Abc"
                                  .bytes());
        const auto m = QRegularExpression("at (-?\\d+),").match(p.trace.filter("text").value(0));
        return m.captured(1).toInt();
    };
    EXPECT_NEAR(start(0) - start(5), 15, 1);
}

TEST(MetafileText, WindowsMetafileTextIsSpacedAtThePicturesOwnSize) {
    // The picture is 100 x 50 whole display pixels, where its text is spaced by the default
    // font of 12 pixels: an "i" advances by 3 (2.67 rounded). On the output the font comes out a
    // hair smaller (the display has not quite 96 pixels an inch down), 11 and 35 pixels, which
    // would advance it by 2 and 8; the spacing stays 3, carried onto the output: 3 and 9.
    const auto advances = [](QRect rect) {
        const Played p = play(WmfWriter(0, 0, 100, 50, 96)
                                  .add(0x0521, {4, 0x6969, 0x6969, 30, 10})  // "iiii"
                                  .bytes(),
                              rect);
        const auto m = QRegularExpression("dx ([-\\d,]+)").match(p.trace.filter("text").value(0));
        std::vector<int> out;
        for (const QString& a : m.captured(1).split(',')) out.push_back(a.toInt());
        return out;
    };
    EXPECT_EQ(advances(QRect(0, 0, 101, 51)), std::vector<int>(4, 3));
    EXPECT_EQ(advances(QRect(0, 0, 301, 151)), std::vector<int>(4, 9));
}

TEST(MetafileText, JustificationSpreadsItsExtraOverTheSpaces) {
    // "a b c": 11 units over 2 spaces, 6 to the first and 5 to the second; a negative extra
    // takes them away alike; a spacing array of its own is left as it is.
    const auto advances = [](std::int16_t extra, bool spaced) {
        WmfWriter wmf(0, 0, 100, 50, 96);
        wmf.add(0x020A, {2, extra});
        if (spaced)
            wmf.add(0x0A32, {30, 10, 5, 0, 0x2061, 0x2062, 0x0063, 7, 7, 7, 7, 7});
        else
            wmf.add(0x0521, {5, 0x2061, 0x2062, 0x0063, 30, 10});
        const auto m = QRegularExpression("dx ([-\\d,]+)")
                           .match(play(wmf.bytes()).trace.filter("text").value(0));
        std::vector<int> out;
        for (const QString& a : m.captured(1).split(',')) out.push_back(a.toInt());
        return out;
    };
    const std::vector<int> plain = advances(0, false);
    ASSERT_EQ(plain.size(), 5u);
    std::vector<int> wide = plain, narrow = plain;
    wide[1] += 6, wide[3] += 5;
    narrow[1] -= 6, narrow[3] -= 5;
    EXPECT_EQ(advances(11, false), wide);
    EXPECT_EQ(advances(-11, false), narrow);
    EXPECT_EQ(advances(11, true), std::vector<int>(5, 7));
}

TEST(MetafileText, EscapementTurnsTowardsTheLogicalUp) {
    // A font turned 270 degrees reads downwards on a default page and upwards on a page whose
    // y axis points up (a chart's vertical axis label).
    const auto angle = [](bool yUp) {
        EmfWriter emf;
        if (yUp)
            emf.add(EmrSetMapMode, {8})
                .add(EmrSetWindowExt, {100, -50})
                .add(EmrSetViewportExt, {100, 50})
                .add(EmrSetViewportOrg, {0, 50});
        emf.add(82, {1, -20, 0, 2700, 2700, 400, 0, 0, 0x720041, 0x610069, 0x6C, 0,
                     0, 0,   0, 0,    0,    0,   0, 0, 0,        0,        0,    0})  // Arial
            .add(37, {1})
            .text(50, 25, u"Up");
        const auto m = QRegularExpression(" angle (-?\\d+)")
                           .match(play(emf.bytes()).trace.filter("text").value(0));
        return m.captured(1).toInt();
    };
    EXPECT_EQ(angle(false), 270);
    EXPECT_EQ(angle(true), 90);
}

TEST(MetafileText, OpaqueBackgroundOnlyInOpaqueMode) {
    const Played opaque = play(EmfWriter().text(10, 10, u"x").bytes());
    const Played clear = play(EmfWriter().add(EmrSetBkMode, {1}).text(10, 10, u"x").bytes());
    EXPECT_TRUE(opaque.trace.filter("text")[0].contains(" bk #ffffff"));
    EXPECT_FALSE(clear.trace.filter("text")[0].contains(" bk "));
}

TEST(MetafileClip, RectanglesCombineAndRestoreWithTheContext) {
    const Played p = play(EmfWriter()
                              .add(EmrSaveDC, {})
                              .add(EmrIntersectClipRect, {10, 10, 60, 40})
                              .add(EmrIntersectClipRect, {20, 0, 100, 30})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .add(EmrRestoreDC, {-1})
                              .add(EmrRectangle, {0, 0, 5, 5})
                              .add(EmrIntersectClipRect, {0, 0, 100, 50})
                              .add(EmrExcludeClipRect, {0, 0, 2, 50})
                              .add(EmrRectangle, {0, 0, 5, 5})
                              .bytes());
    const QStringList want = {"clip 20,10 40x20", "path", "clip none", "path", "clip", "path"};
    ASSERT_EQ(p.trace.size(), want.size()) << p.trace.join('\n').toStdString();
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_TRUE(p.trace[i].startsWith(want[i])) << p.trace[i].toStdString();
    EXPECT_TRUE(p.trace[4].startsWith("clip 2,0 98x50"))
        << p.trace[4].toStdString();  // the excluded strip is gone
}

TEST(MetafileRecords, BrokenRecordEndsPlaybackOfThatFile) {
    struct Row {
        const char* what;
        Bytes bytes;
    };
    Bytes hugePolygon;  // bounds, then a point count that the record cannot hold
    for (int i = 0; i < 4; ++i) put32(hugePolygon, 0);
    put32(hugePolygon, 0x10000000);
    std::vector<Row> rows = {
        {"record size past the end", EmfWriter()
                                         .add(EmrRectangle, {0, 0, 5, 5})
                                         .raw(EmrRectangle, {}, 4096)
                                         .add(EmrRectangle, {0, 0, 9, 9})
                                         .bytes()},
        {"record size under 8", EmfWriter()
                                    .add(EmrRectangle, {0, 0, 5, 5})
                                    .raw(EmrRectangle, {}, 4)
                                    .add(EmrRectangle, {0, 0, 9, 9})
                                    .bytes()},
        {"fields past the record's end", EmfWriter()
                                             .add(EmrRectangle, {0, 0, 5, 5})
                                             .raw(EmrPolygon, hugePolygon)
                                             .add(EmrRectangle, {0, 0, 9, 9})
                                             .bytes()},
        {"rectangle of two fields", EmfWriter()
                                        .add(EmrRectangle, {0, 0, 5, 5})
                                        .add(EmrRectangle, {1, 1})
                                        .add(EmrRectangle, {0, 0, 9, 9})
                                        .bytes()},
    };
    for (const Row& row : rows) {
        const Played p = play(row.bytes);
        EXPECT_EQ(p.result, PlayResult::Malformed) << row.what;
        ASSERT_EQ(paths(p.trace).size(), 1) << row.what;
        EXPECT_TRUE(paths(p.trace)[0].startsWith("path M0,0 L5,0")) << row.what;
    }
    // Unknown records are skipped.
    const Played unknown =
        play(EmfWriter().add(200, {1, 2, 3}).add(EmrRectangle, {0, 0, 5, 5}).bytes());
    EXPECT_EQ(unknown.result, PlayResult::Finished);
    EXPECT_EQ(paths(unknown.trace).size(), 1);
}

// A comment escape carrying one part of an enhanced metafile: parameters of a WMF record.
std::vector<std::int16_t> originalPart(const Bytes& part, std::uint32_t whole,
                                       std::uint32_t remaining) {
    Bytes b;
    put16(b, 0x000F);  // metafile comment
    put16(b, std::uint16_t(34 + part.size()));
    for (std::uint32_t v : {0x43464D57u, 1u, 0x00010000u}) put32(b, v);
    put16(b, 0);  // checksum
    for (std::uint32_t v : {0u, 1u, std::uint32_t(part.size()), remaining, whole}) put32(b, v);
    b.insert(b.end(), part.begin(), part.end());
    if (b.size() % 2) b.push_back(0);
    std::vector<std::int16_t> words;
    for (std::size_t i = 0; i < b.size(); i += 2)
        words.push_back(std::int16_t(b[i] | b[i + 1] << 8));
    return words;
}

TEST(MetafileRecords, ConvertedFilePlaysTheEnhancedOriginalItCarries) {
    const Bytes original = EmfWriter().add(EmrRectangle, {0, 0, 100, 50}).bytes();
    const std::uint32_t whole = std::uint32_t(original.size());
    const Bytes head(original.begin(), original.begin() + 40),
        tail(original.begin() + 40, original.end());
    const Bytes notMetafile(original.size(), 7);
    struct Case {
        const char* what;
        std::vector<std::vector<std::int16_t>> comments;
        bool playsOriginal;
    };
    const Case cases[] = {
        {"whole", {originalPart(original, whole, 0)}, true},
        {"in two parts",
         {originalPart(head, whole, whole - 40), originalPart(tail, whole, 0)},
         true},
        {"a part missing", {originalPart(tail, whole, 0)}, false},
        {"parts that do not add up", {originalPart(head, whole, 0)}, false},
        {"not a metafile", {originalPart(notMetafile, whole, 0)}, false},
    };
    for (const Case& c : cases) {
        WmfWriter wmf(0, 0, 100, 50, 96);
        for (const auto& comment : c.comments) wmf.add(0x0626, comment);
        const QStringList drawn = paths(play(wmf.add(0x0418, {50, 100, 0, 0}).bytes()).trace);
        ASSERT_EQ(drawn.size(), 1) << c.what;
        EXPECT_EQ(drawn[0].startsWith("path M0,0 L100,0 L100,50 L0,50"), c.playsOriginal)
            << c.what << ": " << drawn[0].toStdString();
    }
}

TEST(MetafileDraw, SolidHatchesTakeTheBrushTextOrBackgroundColour) {
    const std::pair<std::int32_t, const char*> cases[] = {{6, "#0000ff"},  {7, "#0000ff"},
                                                          {8, "#00ff00"},  {9, "#00ff00"},
                                                          {10, "#ff0000"}, {11, "#ff0000"}};
    for (const auto& [hatch, colour] : cases) {
        const Played p = play(EmfWriter()
                                  .add(24, {0x00FF00})  // text colour
                                  .add(25, {0x0000FF})  // background colour
                                  .add(39, {1, 2, 0xFF0000, hatch})
                                  .add(37, {1})
                                  .add(EmrRectangle, {0, 0, 10, 10})
                                  .bytes());
        ASSERT_EQ(paths(p.trace).size(), 1) << hatch;
        EXPECT_TRUE(paths(p.trace)[0].contains(QStringLiteral("fill %1").arg(colour)))
            << hatch << ": " << paths(p.trace)[0].toStdString();
    }
}

constexpr std::uint32_t kEmrStretchDiBits = 81;

// The file drawn through the picture kind onto a canvas of one colour.
QImage drawnOn(const Bytes& file, QColor beneath, QSize size = QSize(101, 51),
               const DisplayMetrics& display = DisplayMetrics()) {
    TMetafile metafile;
    metafile.setDisplay(display);
    metafile.LoadFromBytes(std::make_shared<const FileContent>(file));
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(beneath);
    QPainter painter(&canvas);
    metafile.Draw(painter, canvas.rect());
    return canvas;
}

// Bitmaps held as JPEG or PNG files are for printers: the system draws neither on a display or
// into a bitmap. Playback goes on to the next record.
TEST(MetafileDraw, BitmapsHeldAsPngOrJpegFilesAreNotDrawn) {
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const auto& [compression, format] : {std::pair{5u, "PNG"}, std::pair{4u, "JPEG"}}) {
        const QImage canvas =
            drawnOn(EmfWriter()
                        .raw(kEmrStretchDiBits,
                             compressedBlitRecord(compression, encodedImage(red, format)))
                        .add(EmrRectangle, {40, 10, 60, 30})
                        .bytes(),
                    Qt::transparent);
        EXPECT_EQ(qAlpha(canvas.pixel(10, 10)), 0) << format;
        EXPECT_EQ(canvas.pixel(50, 20), qRgb(255, 255, 255)) << format;
    }
}

TEST(MetafileDraw, TransparentWhereNothingIsDrawn) {
    const QImage canvas =
        drawnOn(EmfWriter().add(EmrRectangle, {10, 10, 20, 20}).bytes(), Qt::black);
    EXPECT_EQ(canvas.pixel(15, 15), qRgb(255, 255, 255));  // the default white brush
    EXPECT_EQ(canvas.pixel(50, 30), qRgb(0, 0, 0));        // beneath shows through
}

// Windows metafiles draw as the system's compatible mode does: a rectangle leaves out its right
// and bottom edges, and without a pen it is one pixel smaller still. Enhanced metafiles draw
// their rectangles whole.
TEST(MetafileDraw, WindowsMetafileRectanglesLeaveOutTheirRightAndBottomEdges) {
    constexpr std::uint16_t kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kSelectObject = 0x012D;
    const QImage windows = drawnOn(WmfWriter(0, 0, 100, 50, 96)
                                       .add(kWmfRectangle, {20, 20, 10, 10})  // b, r, t, l
                                       .add(kCreatePen, {5, 0, 0, 0, 0})      // null pen
                                       .add(kSelectObject, {0})
                                       .add(kCreateBrush, {0, 0, 0, 0})  // black
                                       .add(kSelectObject, {1})
                                       .add(kWmfRectangle, {20, 40, 10, 30})
                                       .bytes(),
                                   Qt::white);
    const QImage enhanced =
        drawnOn(EmfWriter().add(EmrRectangle, {10, 10, 20, 20}).bytes(), Qt::white);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    struct Row {
        const char* what;
        const QImage& canvas;
        QPoint at;
        QRgb expected;
    };
    const Row rows[] = {
        {"outline's left column", windows, {10, 15}, black},
        {"outline's right column, one short of the edge", windows, {19, 15}, black},
        {"right edge left out", windows, {20, 15}, white},
        {"outline's bottom row", windows, {15, 19}, black},
        {"bottom edge left out", windows, {15, 20}, white},
        {"fill without a pen", windows, {38, 18}, black},
        {"one pixel less without a pen, across", windows, {39, 15}, white},
        {"one pixel less without a pen, down", windows, {35, 19}, white},
        {"enhanced: right edge drawn", enhanced, {20, 15}, black},
        {"enhanced: bottom edge drawn", enhanced, {15, 20}, black},
    };
    for (const Row& row : rows) EXPECT_EQ(row.canvas.pixel(row.at), row.expected) << row.what;
}

// A 4-pixel pen along x = 10: a Windows metafile draws it on whole pixels, columns 8 to 11; an
// enhanced one keeps it between pixel centres, half over columns 8 and 12.
TEST(MetafileDraw, WidePensOnWholePixelsOnlyInWindowsMetafiles) {
    const QImage windows = drawnOn(WmfWriter(0, 0, 100, 50, 96)
                                       .add(0x02FA, {0, 4, 0, 0, 0})  // pen 4 wide, black
                                       .add(0x012D, {0})
                                       .add(0x0214, {5, 10})  // move to y, x
                                       .add(0x0213, {45, 10})
                                       .bytes(),
                                   Qt::white);
    const QImage enhanced = drawnOn(EmfWriter()
                                        .add(38, {1, 0, 4, 0, 0})  // pen 1: solid, 4 wide, black
                                        .add(37, {1})
                                        .add(EmrMoveTo, {10, 5})
                                        .add(EmrLineTo, {10, 45})
                                        .bytes(),
                                    Qt::white);
    for (int column = 8; column <= 11; ++column)
        EXPECT_EQ(windows.pixel(column, 25), qRgb(0, 0, 0)) << "column " << column;
    EXPECT_EQ(windows.pixel(12, 25), qRgb(255, 255, 255));
    for (int column : {8, 12}) {
        const int red = qRed(enhanced.pixel(column, 25));
        EXPECT_TRUE(red > 64 && red < 192) << "column " << column << ": " << red;
    }
}

TEST(MetafileDraw, ThinPenFillsTheRowAndColumnOfItsLine) {
    // A one-pixel pen at x = 10 and y = 40 lights column 10 and row 40 in full, nothing beside.
    const QImage canvas = drawnOn(EmfWriter()
                                      .add(EmrMoveTo, {10, 0})
                                      .add(EmrLineTo, {10, 40})
                                      .add(EmrLineTo, {90, 40})
                                      .bytes(),
                                  Qt::white);
    for (const QPoint lit : {QPoint(10, 20), QPoint(50, 40)})
        EXPECT_EQ(canvas.pixel(lit), qRgb(0, 0, 0)) << lit.x() << "," << lit.y();
    for (const QPoint beside : {QPoint(9, 20), QPoint(11, 20), QPoint(50, 39), QPoint(50, 41)})
        EXPECT_EQ(canvas.pixel(beside), qRgb(255, 255, 255)) << beside.x() << "," << beside.y();
}

// A thin pen's line lights one pixel for each step along its longer axis, the other axis rounded
// to the nearest pixel, its last point left undrawn; a point half-way between two pixels goes to
// the one further from the start on lines going up while mostly across or going left while
// mostly down, and to the nearer one otherwise. Nothing is smoothed. Lines from far outside the
// picture keep to the same pixels.
TEST(MetafileDraw, ThinPenLinesLightThePixelsTheSystemSteps) {
    struct Row {
        const char* what;
        QPoint from, to;
        std::vector<QPoint> lit;
    };
    std::vector<QPoint> diagonal;
    for (int i = 0; i < 20; ++i) diagonal.emplace_back(i, i);
    const Row rows[] = {
        {"across, down", {10, 10}, {14, 11}, {{10, 10}, {11, 10}, {12, 10}, {13, 11}}},
        {"across, up", {14, 21}, {10, 20}, {{14, 21}, {13, 21}, {12, 20}, {11, 20}}},
        {"down, right", {30, 10}, {31, 14}, {{30, 10}, {30, 11}, {30, 12}, {31, 13}}},
        {"down, left", {41, 10}, {40, 14}, {{41, 10}, {41, 11}, {40, 12}, {40, 13}}},
        {"from far left", {-100000000, 25}, {3, 25}, {{0, 25}, {1, 25}, {2, 25}}},
        {"from far above and left", {-500000000, -500000000}, {20, 20}, diagonal},
    };
    for (const Row& row : rows) {
        const QImage canvas = drawnOn(EmfWriter()
                                          .add(EmrMoveTo, {row.from.x(), row.from.y()})
                                          .add(EmrLineTo, {row.to.x(), row.to.y()})
                                          .bytes(),
                                      Qt::white);
        const auto isLit = [&](QPoint p) {
            return std::find(row.lit.begin(), row.lit.end(), p) != row.lit.end();
        };
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                ASSERT_EQ(canvas.pixel(x, y), isLit({x, y}) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << row.what << ": " << x << "," << y;
    }
}

// A pen-less polygon's points round to whole pixels before it is filled, in an enhanced metafile
// too: a sliver from 10.4 to 11.4 down and 10.4 to 50.4 across (the window ten times the
// viewport) fills row 10 from column 10 to 49, where its exact outline would take row 11 from
// column 11 to 50.
TEST(MetafileDraw, FilledPolygonsStartFromTheWholePixelsTheirPointsRoundTo) {
    const QImage canvas = drawnOn(EmfWriter()
                                      .add(EmrSetMapMode, {8})  // anisotropic
                                      .add(EmrSetWindowExt, {1000, 500})
                                      .add(EmrSetViewportExt, {100, 50})
                                      .add(EmrSelectObject, {std::int32_t(0x80000008)})  // no pen
                                      .add(EmrSelectObject, {std::int32_t(0x80000004)})  // black
                                      .add(EmrPolygon, {0, 0, 0, 0, 4, 104, 104, 504, 104, 504,
                                                        114, 104, 114})
                                      .bytes(),
                                  Qt::white);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ASSERT_EQ(canvas.pixel(x, y),
                      y == 10 && x >= 10 && x < 50 ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y;
}

// The colours a 20-pixel-wide vertical line at x = 50 leaves in its middle two columns (rows
// 5 to 44) on a black canvas, drawn with the pen that the EXTCREATEPEN parameters make, in
// transparent or opaque background mode.
std::set<QRgb> wideLineColours(const Bytes& penRecord, bool opaque) {
    EmfWriter emf;
    emf.raw(95, penRecord).add(37, {1});
    emf.add(EmrSetBkMode, {opaque ? 2 : 1}).add(25, {0x00FF00});  // green background
    const QImage canvas =
        drawnOn(emf.add(EmrMoveTo, {50, 0}).add(EmrLineTo, {50, 50}).bytes(), Qt::black);
    std::set<QRgb> seen;
    for (int y = 5; y < 45; ++y)
        for (int x : {50, 51}) seen.insert(canvas.pixel(x, y));
    return seen;
}

Bytes penParams(std::int32_t brushStyle, std::int32_t hatch, const Bytes& dib = {}) {
    Bytes p;
    const std::int32_t cbBmi = dib.empty() ? 0 : 40;
    const std::int32_t params[] = {1,
                                   dib.empty() ? 0 : 52,
                                   cbBmi,
                                   dib.empty() ? 0 : 92,
                                   std::int32_t(dib.size()) - cbBmi,
                                   0x10200,  // geometric, flat ends
                                   20,
                                   brushStyle,
                                   0x0000FF /* red */,
                                   hatch,
                                   0};
    for (std::int32_t v : params) put32(p, std::uint32_t(v));
    p.insert(p.end(), dib.begin(), dib.end());
    return p;
}

TEST(MetafileDraw, WidePensPaintWithTheirHatchOrPattern) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0);
    // A 2 x 2 bitmap of 32-bit pixels, bottom row first: blue, white over yellow, magenta.
    Bytes dib;
    for (int v : {40, 2, 2}) put32(dib, std::uint32_t(v));
    put16(dib, 1);
    put16(dib, 32);
    for (int i = 0; i < 6; ++i) put32(dib, 0);
    for (std::uint32_t px : {0x0000FFu, 0xFFFFFFu, 0xFFFF00u, 0xFF00FFu}) put32(dib, px);
    const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255), yellow = qRgb(255, 255, 0),
               magenta = qRgb(255, 0, 255);
    struct Case {
        const char* what;
        Bytes pen;
        bool opaque;
        std::set<QRgb> colours;
    } cases[] = {
        {"solid", penParams(0, 0), false, {red}},
        {"horizontal hatch, transparent", penParams(2, 0), false, {red, black}},
        {"horizontal hatch, opaque", penParams(2, 0), true, {red, green}},
        {"hatch of the background colour", penParams(2, 10), true, {green}},
        {"pattern bitmap", penParams(5, 0, dib), false, {blue, white, yellow, magenta}},
        {"pattern that cannot be read",
         penParams(5, 0, Bytes(dib.begin(), dib.begin() + 30)),
         false,
         {red}},
    };
    for (const Case& c : cases) EXPECT_EQ(wideLineColours(c.pen, c.opaque), c.colours) << c.what;
}

TEST(MetafileDraw, BlitsWithNegativeExtentsAreMirroredInPlace) {
    // STRETCHDIBITS of a 2 x 2 bitmap, red and green over blue and white, into the 20 x 20
    // square at 10, 10, given from each of its corners.
    const auto blit = [](std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) {
        const Bytes p = stretchDibRecord(QRect(x, y, cx, cy), QSize(2, 2),
                                         {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00});
        return drawnOn(EmfWriter().raw(kEmrStretchDiBits, p).bytes(), Qt::black);
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255);
    struct Case {
        const char* what;
        QImage drawn;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"upright", blit(10, 10, 20, 20), red, green, blue, white},
        {"bottom to top", blit(10, 30, 20, -20), blue, white, red, green},
        {"right to left", blit(30, 10, -20, 20), green, red, white, blue},
        {"both", blit(30, 30, -20, -20), white, blue, green, red},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drawn.pixel(11, 11), c.topLeft) << c.what;
        EXPECT_EQ(c.drawn.pixel(28, 11), c.topRight) << c.what;
        EXPECT_EQ(c.drawn.pixel(11, 28), c.bottomLeft) << c.what;
        EXPECT_EQ(c.drawn.pixel(28, 28), c.bottomRight) << c.what;
        for (const QPoint outside : {QPoint(15, 8), QPoint(15, 32), QPoint(8, 15), QPoint(32, 15)})
            EXPECT_EQ(c.drawn.pixel(outside), qRgb(0, 0, 0)) << c.what;
    }
}

TEST(MetafileDraw, RasterOperationsTreatIndexedBitmapsAsTheirColours) {
    // A 2 x 2 bitmap, red and white over blue and black (the colours the operations make
    // transparent or keep), as 32-bit pixels and as an 8-bit bitmap of those colours in its
    // table: each operation draws both alike, upright and turned.
    const std::vector<std::uint32_t> colours = {0x0000FF, 0x000000, 0xFF0000, 0xFFFFFF};
    Bytes indexed;
    for (int v : {40, 2, 2}) put32(indexed, std::uint32_t(v));
    put16(indexed, 1);
    put16(indexed, 8);
    for (int v : {0, 0, 0, 0, 4, 0}) put32(indexed, std::uint32_t(v));  // four colours
    for (std::uint32_t c : colours) put32(indexed, c);
    for (std::uint8_t index : {0, 1, 0, 0, 2, 3, 0, 0}) indexed.push_back(index);  // rows of 4
    const auto blit = [](const Bytes& dib, std::uint32_t infoSize, std::uint32_t rop, bool turned) {
        Bytes p;
        for (std::uint32_t v :
             {0u, 0u, 0u, 0u, 10u, 10u, 0u, 0u, 2u, 2u, 80u, infoSize, 80 + infoSize,
              std::uint32_t(dib.size()) - infoSize, 0u, rop, 20u, 20u})
            put32(p, v);
        p.insert(p.end(), dib.begin(), dib.end());
        EmfWriter w;
        if (turned)
            w.raw(EmrModifyWorldTransform, worldTransform({0.9f, 0.3f, -0.3f, 0.9f, 20, 0}));
        return drawnOn(w.raw(kEmrStretchDiBits, p).bytes(), QColor(Qt::white));
    };
    const struct {
        const char* what;
        std::uint32_t rop;
        QRgb bottomRight;  // black in the bitmap
    } cases[] = {
        {"copy", 0x00CC0020, qRgb(0, 0, 0)},
        {"or", 0x00EE0086, qRgb(255, 255, 255)},
        {"and", 0x008800C6, qRgb(0, 0, 0)},
        {"inverted copy", 0x00330008, qRgb(255, 255, 255)},
    };
    for (const auto& c : cases)
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (turned ? ", turned" : ""));
            const QImage drawn = blit(indexed, 56, c.rop, turned);
            EXPECT_EQ(drawn, blit(packedDib32(QSize(2, 2), colours), 40, c.rop, turned));
            if (!turned) {
                EXPECT_EQ(drawn.pixel(28, 28), c.bottomRight);
            }
        }
}

TEST(MetafileDraw, BitmapsCutShortAreBlackWhereTheirBitsAreMissingUpToALimit) {
    // The bits of the bottom row only (blue, white), drawn into the 20 x 20 square at 10, 10 on
    // white: the rows without bits are black, unless the bitmap would take more than 16 MB.
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255);
    const struct {
        const char* what;
        QSize bitmap;
        QRgb topLeft, bottomLeft;
    } cases[] = {
        {"2 x 2", QSize(2, 2), black, blue},
        {"2048 x 2048, 16 MB", QSize(2048, 2048), black, black},
        {"2049 x 2048", QSize(2049, 2048), white, white},
        {"2^30 x 2^30, its cost beyond 64 bits", QSize(1 << 30, 1 << 30), white, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = drawnOn(
            EmfWriter()
                .raw(kEmrStretchDiBits,
                     stretchDibRecord(QRect(10, 10, 20, 20), c.bitmap, {0x0000FF, 0xFFFFFF}))
                .bytes(),
            Qt::white);
        EXPECT_EQ(image.pixel(11, 11), c.topLeft);
        EXPECT_EQ(image.pixel(11, 28), c.bottomLeft);
    }
}

TEST(MetafileDraw, BlitSourceIsTakenThroughItsOwnTransform) {
    // BITBLT of the 2 x 2 bitmap of the test above into the 20 x 20 square at 10, 10: the source
    // rectangle, 20 x 20 source units from the given corner, reaches the bitmap's pixels through
    // the record's source transform.
    const auto blit = [](std::int32_t xSrc, std::int32_t ySrc, std::array<float, 6> toSource) {
        Bytes p;
        for (int v : {0, 0, 0, 0, 10, 10, 20, 20, 0x00CC0020, xSrc, ySrc})
            put32(p, std::uint32_t(v));
        for (float f : toSource) {
            std::uint32_t bits;
            memcpy(&bits, &f, 4);
            put32(p, bits);
        }
        for (int v : {0, 0, 100, 40, 140, 16}) put32(p, std::uint32_t(v));
        const Bytes dib = packedDib32(QSize(2, 2), {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00});
        p.insert(p.end(), dib.begin(), dib.end());
        return drawnOn(EmfWriter().raw(76, p).bytes(), Qt::black);
    };
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    struct Case {
        const char* what;
        QImage drawn;
        QRgb topLeft, bottomRight;
    } cases[] = {
        {"a tenth: the whole bitmap", blit(0, 0, {0.1f, 0, 0, 0.1f, 0, 0}), red, white},
        {"a tenth, moved back to the bitmap's corner", blit(10, 10, {0.1f, 0, 0, 0.1f, -1, -1}),
         red, white},
        // One source unit a pixel: the bitmap covers only the square's first 2 x 2 pixels.
        {"identity", blit(0, 0, {1, 0, 0, 1, 0, 0}), red, black},
        {"none: as identity", blit(0, 0, {0, 0, 0, 0, 0, 0}), red, black},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.drawn.pixel(10, 10), c.topLeft) << c.what;
        EXPECT_EQ(c.drawn.pixel(28, 28), c.bottomRight) << c.what;
    }
}

// DIBCREATEPATTERNBRUSH of an 8 x 8 two-colour packed bitmap of alternate columns, set bits
// first, and a null pen, both selected, in an 8 x 8 Windows metafile.
WmfWriter withAlternateColumnsBrush() {
    std::vector<std::int16_t> brush = {3, 0, 40, 0, 8, 0, 8, 0, 1, 1, 0, 0,  32,
                                       0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, -1, 0xFF};
    for (int row = 0; row < 8; ++row) brush.insert(brush.end(), {0xAA, 0});
    WmfWriter w(0, 0, 8, 8, 96);
    w.add(0x0142, brush).add(0x02FA, {5, 0, 0, 0, 0}).add(0x012D, {0}).add(0x012D, {1});
    return w;
}

TEST(MetafileDraw, TwoColourPatternBrushTakesTheTextAndBackgroundColours) {
    // Text colour red.
    const Bytes file = withAlternateColumnsBrush()
                           .add(0x0209, {0xFF, 0})
                           .add(kWmfRectangle, {9, 9, 0, 0})  // without a pen: 0 to 7
                           .bytes();
    const QImage canvas = drawnOn(file, Qt::black, QSize(9, 9));
    EXPECT_EQ(canvas.pixel(0, 3), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(1, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(6, 5), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(7, 5), qRgb(255, 0, 0));
}

// A stretched bitmap follows the stretch mode. Shrunk, black on white (the mode a file starts
// in) keeps a dark pixel where it drops pixels, white on black a light one, colour on colour the
// pixel under each destination pixel's centre; enlarged, every mode but halftone copies whole
// pixels.
TEST(MetafileDraw, StretchedBitmapsFollowTheStretchMode) {
    constexpr std::uint32_t kEmrSetStretchBltMode = 21;
    constexpr std::uint16_t kWmfSetStretchBltMode = 0x0107, kWmfStretchDib = 0x0F43;
    constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF;
    // Four pixels of one row onto two.
    const auto shrunk = [&](std::optional<int> mode, const std::vector<std::uint32_t>& row) {
        EmfWriter w;
        if (mode) w.add(kEmrSetStretchBltMode, {*mode});
        const QImage image = drawnOn(
            w.raw(kEmrStretchDiBits, stretchDibRecord(QRect(10, 10, 2, 1), QSize(4, 1), row))
                .bytes(),
            Qt::transparent);
        return std::vector<QRgb>{image.pixel(10, 10), image.pixel(11, 10)};
    };
    // The same from a Windows metafile, its parameters stored last to first, on a display where
    // its picture is a whole number of pixels (4 a millimetre).
    const auto shrunkWmf = [&](int mode, const std::vector<std::uint32_t>& row) {
        const Bytes dib = packedDib32(QSize(4, 1), row);
        std::vector<std::int16_t> params = {0x0020, 0x00CC, 0, 1, 4, 0, 0, 1, 2, 10, 10};
        for (std::size_t i = 0; i < dib.size(); i += 2)
            params.push_back(std::int16_t(dib[i] | dib[i + 1] << 8));
        const QImage image =
            drawnOn(WmfWriter(0, 0, 100, 50, 2540)
                        .add(kWmfSetStretchBltMode, {std::int16_t(mode)})
                        .add(kWmfStretchDib, params)
                        .bytes(),
                    Qt::transparent, QSize(101, 51), DisplayMetrics{96, 96, 1000, 800, 250, 200});
        return std::vector<QRgb>{image.pixel(10, 10), image.pixel(11, 10)};
    };
    const QRgb dark = qRgb(0, 0, 0), light = qRgb(255, 255, 255);
    const struct {
        const char* what;
        std::vector<QRgb> drawn, expected;
    } cases[] = {
        {"black on white by default",
         shrunk(std::nullopt, {black, white, white, white}),
         {dark, light}},
        {"black on white", shrunk(1, {white, black, white, white}), {dark, light}},
        {"white on black", shrunk(2, {black, white, black, black}), {light, dark}},
        {"colour on colour", shrunk(3, {black, white, white, white}), {light, light}},
        {"an unknown mode keeps the last", shrunk(7, {black, white, white, white}), {dark, light}},
        {"white on black, Windows metafile",
         shrunkWmf(2, {black, white, black, black}),
         {light, dark}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.drawn, c.expected) << c.what;

    // A device-dependent monochrome bitmap of a Windows metafile, its 0 bits in the text colour
    // (red) and its 1 bits in the background colour (white): 0 1 0 1 1 1 1 1 onto four pixels.
    const auto monochrome = [&](std::int16_t mode) {
        constexpr std::uint16_t kWmfSetTextColor = 0x0209, kWmfStretchBlt = 0x0B23;
        const QImage image =
            drawnOn(WmfWriter(0, 0, 100, 50, 2540)
                        .add(kWmfSetTextColor, {0xFF, 0})
                        .add(kWmfSetStretchBltMode, {mode})
                        .add(kWmfStretchBlt,
                             {0x0020, 0x00CC, 1, 8, 0, 0, 1, 4, 10, 10, 0, 8, 1, 2, 0x0101, 0x005F})
                        .bytes(),
                    Qt::transparent, QSize(101, 51), DisplayMetrics{96, 96, 1000, 800, 250, 200});
        std::vector<QRgb> row;
        for (int x = 10; x < 14; ++x) row.push_back(image.pixel(x, 10));
        return row;
    };
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(monochrome(1), (std::vector<QRgb>{red, red, light, light}));
    EXPECT_EQ(monochrome(3), (std::vector<QRgb>{light, light, light, light}));

    // Two by two onto 100 x 20: flat halves, but a ramp under halftone.
    const auto enlarged = [&](int mode) {
        return drawnOn(
            EmfWriter()
                .add(kEmrSetStretchBltMode, {mode})
                .raw(kEmrStretchDiBits, stretchDibRecord(QRect(0, 0, 100, 20), QSize(2, 2),
                                                         {black, white, black, white}))
                .bytes(),
            Qt::transparent);
    };
    for (const int mode : {1, 3}) {
        const QImage image = enlarged(mode);
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(image.pixel(x, 10), x < 50 ? dark : light) << "mode " << mode << ", x " << x;
    }
    const QImage halftone = enlarged(4);
    EXPECT_GT(qRed(halftone.pixel(49, 10)), 0);
    EXPECT_LT(qRed(halftone.pixel(49, 10)), 255);
}

// Each pixel of a triangle of a gradient fill is shaded between the colours of the three
// vertices by where it lies.
TEST(MetafileDraw, GradientTrianglesShadeBetweenTheirVertices) {
    constexpr std::uint32_t kEmrGradientFill = 118, kTriangles = 2;
    Bytes p;
    for (int v : {0, 0, 60, 40, 3, 1, int(kTriangles)}) put32(p, std::uint32_t(v));
    const struct {
        int x, y;
        std::uint16_t red, green, blue;
    } vertices[] = {{0, 0, 0xFF00, 0, 0}, {60, 0, 0, 0xFF00, 0}, {0, 40, 0, 0, 0xFF00}};
    for (const auto& v : vertices) {
        put32(p, std::uint32_t(v.x));
        put32(p, std::uint32_t(v.y));
        for (std::uint16_t c : {v.red, v.green, v.blue, std::uint16_t(0)}) put16(p, c);
    }
    for (std::uint32_t index : {0u, 1u, 2u}) put32(p, index);
    const QImage image = drawnOn(EmfWriter().raw(kEmrGradientFill, p).bytes(), Qt::transparent);
    const struct {
        QPoint at;
        int red, green, blue;
    } expected[] = {
        // Weights x / 60 for green, y / 40 for blue, the rest red, of 255.
        {{1, 1}, 244, 4, 6},      // at the red corner
        {{30, 1}, 121, 127, 6},   // halfway along the red to green edge
        {{1, 20}, 123, 4, 127},   // halfway along the red to blue edge
        {{15, 10}, 127, 63, 63},  // a quarter of the way to green and to blue
    };
    for (const auto& e : expected) {
        const QRgb pixel = image.pixel(e.at);
        EXPECT_NEAR(qRed(pixel), e.red, 1) << e.at.x() << "," << e.at.y();
        EXPECT_NEAR(qGreen(pixel), e.green, 1) << e.at.x() << "," << e.at.y();
        EXPECT_NEAR(qBlue(pixel), e.blue, 1) << e.at.x() << "," << e.at.y();
    }
    EXPECT_EQ(qAlpha(image.pixel(50, 30)), 0);  // beyond the hypotenuse
}

// A clip comes back from a saved context as the one the painter already holds: it is handed
// over again only where it really changed.
TEST(MetafileClip, ClipRestoredUnchangedIsNotHandedOverAgain) {
    const Played p = play(EmfWriter()
                              .add(EmrIntersectClipRect, {10, 10, 60, 40})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .add(EmrSaveDC, {})
                              .add(EmrRestoreDC, {-1})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .add(EmrSaveDC, {})
                              .add(EmrIntersectClipRect, {20, 20, 30, 30})
                              .add(EmrRestoreDC, {-1})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .add(EmrSaveDC, {})
                              .add(EmrIntersectClipRect, {20, 20, 30, 30})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .add(EmrRestoreDC, {-1})
                              .add(EmrRectangle, {0, 0, 100, 50})
                              .bytes());
    const QStringList want = {
        "clip 10,10 50x30", "path", "path", "path", "clip 20,20 10x10", "path",
        "clip 10,10 50x30", "path"};
    ASSERT_EQ(p.trace.size(), want.size()) << p.trace.join('\n').toStdString();
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_TRUE(p.trace[i].startsWith(want[i])) << i << ": " << p.trace[i].toStdString();
}

// Windows metafiles put each new object into the lowest free slot of the table, which grows
// past its declared size when full.
TEST(MetafileRecords, WindowsObjectsTakeTheLowestFreeSlot) {
    constexpr std::uint16_t kCreateBrush = 0x02FC, kSelectObject = 0x012D, kDelete = 0x01F0;
    WmfWriter w(0, 0, 100, 50, 96);  // a table of 4 slots
    for (std::int16_t blue = 1; blue <= 6; ++blue)
        w.add(kCreateBrush, {0, 0, blue, 0});  // slots 0-5
    w.add(kDelete, {4}).add(kDelete, {1}).add(kDelete, {3});
    w.add(kCreateBrush, {0, 0, 0x70, 0}).add(kCreateBrush, {0, 0, 0x80, 0});
    for (std::int16_t slot : {1, 3, 5})
        w.add(kSelectObject, {slot}).add(kWmfRectangle, {20, 20, 10, 10});
    const QStringList fills = paths(play(w.bytes()).trace);
    const char* want[] = {"fill #000070", "fill #000080", "fill #000006"};
    ASSERT_EQ(fills.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fills[i].contains(QLatin1String(want[i]))) << fills[i].toStdString();
}

// A two-colour pattern follows the text and background colours at each use, and a pattern too
// large to keep decoded draws as it would if it were kept.
TEST(MetafileDraw, PatternBrushesDrawAlikeAtEveryUse) {
    const Bytes monoFile = withAlternateColumnsBrush()
                               .add(0x0209, {0xFF, 0})            // text red
                               .add(kWmfRectangle, {9, 4, 0, 0})  // columns 0 to 3
                               .add(0x0209, {0, 0xFF})            // text blue
                               .add(kWmfRectangle, {9, 9, 0, 4})  // columns 4 to 7
                               .bytes();
    const QImage monoDrawn = drawnOn(monoFile, Qt::black, QSize(9, 9));
    EXPECT_EQ(monoDrawn.pixel(1, 3), qRgb(255, 0, 0));
    EXPECT_EQ(monoDrawn.pixel(5, 3), qRgb(0, 0, 255));
    EXPECT_EQ(monoDrawn.pixel(4, 3), qRgb(255, 255, 255));

    // Two 520 x 520 patterns of one colour each, used in turn.
    constexpr std::uint32_t kCreateDibPatternBrushPt = 94;
    constexpr int kSide = 520;
    EmfWriter w;
    w.add(37, {std::int32_t(0x80000008)});  // no pen
    for (std::uint32_t colour : {0x00FF00u, 0x0000FFu}) {
        Bytes p;
        for (std::uint32_t v : {colour == 0x00FF00u ? 1u : 2u, 0u, 32u, 40u, 72u,
                                std::uint32_t(4 * kSide * kSide), 40u, std::uint32_t(kSide),
                                std::uint32_t(kSide), 32u << 16 | 1u, 0u, 0u, 0u, 0u, 0u, 0u})
            put32(p, v);
        for (int i = 0; i < kSide * kSide; ++i) put32(p, colour);
        w.raw(kCreateDibPatternBrushPt, p);
    }
    for (std::int32_t i = 0; i < 3; ++i)
        w.add(37, {1 + i % 2}).add(EmrRectangle, {30 * i, 0, 30 * i + 20, 20});
    const QImage drawn = drawnOn(w.bytes(), Qt::black);
    EXPECT_EQ(drawn.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(drawn.pixel(40, 10), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.pixel(70, 10), qRgb(0, 255, 0));
}

}  // namespace

// A metafile prepared for the show is played on the worker only: at the size it was prepared
// for (the centred part a screen shows, for a picture larger than it) and at any other size or
// part a draw then asks for, which draws nothing until its frame has been played. Each frame
// draws what playing here draws.
TEST(MetafilePlay, APreparedMetafileNeverPlaysOnTheDrawingThread) {
    const Bytes file = EmfWriter()
                           .add(EmrRectangle, {0, 0, 100, 50})
                           .add(EmrRectangle, {10, 10, 90, 40})
                           .add(EmrRectangle, {40, 5, 60, 45})
                           .bytes();
    const DisplayMetrics display{96, 96, 60, 30, 26, 13};  // smaller than the picture
    const auto load = [&] {
        auto metafile = std::make_unique<TMetafile>();
        metafile->setDisplay(display);
        metafile->LoadFromBytes(std::make_shared<const FileContent>(file));
        return metafile;
    };
    // The visible part of the picture drawn into rect, as the show's image control paints it.
    const auto view = [](TMetafile& metafile, const QRect& rect, const QRect& visible) {
        QImage part(visible.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::transparent);
        QPainter canvas(&part);
        canvas.translate(-visible.topLeft());
        metafile.Draw(canvas, rect);
        return part;
    };
    const auto live = load();
    const QSize natural(live->Width(), live->Height());
    ASSERT_GT(natural.width(), display.pixelsX);
    ASSERT_GT(natural.height(), display.pixelsY);
    const QRect whole(QPoint(0, 0), natural);
    const QRect centred((natural.width() - 60) / 2, (natural.height() - 30) / 2, 60, 30);
    const QRect half(0, 0, natural.width() / 2, natural.height() / 2);
    QImage empty(60, 30, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);

    const auto shown = load();
    {
        WorkerGate gate;
        shown->prepare(natural);
        gate.waitUntilHeld();
        EXPECT_FALSE(shown->readyToDraw());
    }
    EXPECT_TRUE(shown->readyToDraw());
    EXPECT_EQ(view(*shown, whole, centred), view(*live, whole, centred));

    struct Case {
        const char* name;
        QRect rect, visible;
    };
    const Case cases[] = {
        {"another part", whole, centred.translated(-centred.topLeft())},
        {"another size", half, QRect(0, 0, 60, 30)},
    };
    for (const Case& c : cases) {
        WorkerGate gate;
        EXPECT_EQ(view(*shown, c.rect, c.visible), empty) << c.name;
        gate.waitUntilHeld();
        EXPECT_FALSE(shown->readyToDraw()) << c.name;
        gate.open();
        PictureWorker::waitIdle();
        EXPECT_TRUE(shown->readyToDraw()) << c.name;
        const QImage drawn = view(*shown, c.rect, c.visible);
        EXPECT_NE(drawn, empty) << c.name;
        EXPECT_EQ(drawn, view(*live, c.rect, c.visible)) << c.name;
    }
}
