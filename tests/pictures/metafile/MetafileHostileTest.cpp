// Files made to hold the painting thread or grow memory: each is played at the size of a full-HD
// show, must end within the play budget (out of budget, or refused by the picture limits) and
// keep what was drawn before the hostile record (a red square at the top left).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"
#include "pictures/metafile/RecordingBackend.h"
#include "tests/pictures/metafile/MetafileFixtures.h"

using namespace fixture;

namespace {

// Enhanced record types beyond those of the fixtures.
enum : std::uint32_t {
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrCreateBrushIndirect = 39,
    EmrCreatePen = 38,
    EmrSelectObject = 37,
    EmrAngleArc = 41,
    EmrPolyDraw = 56,
    EmrArcTo = 55,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrFillPath = 62,
    EmrSelectClipPath = 67,
    EmrStrokePath = 64,
    EmrFillRgn = 71,
    EmrExtSelectClipRgn = 75,
    EmrStretchDIBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrCreateMonoBrush = 93,
    EmrCreateDibPatternBrushPt = 94,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
};
constexpr std::uint16_t kWmfPolygon = 0x0324, kWmfCreateBrush = 0x02FC, kWmfSelectObject = 0x012D,
                        kWmfRectangle = 0x041B, kWmfCreateRegion = 0x06FF, kWmfFillRegion = 0x0228;

constexpr int kSide = 1000;  // logical units, one per output pixel at the show's 1000 x 1000

// Values are stored as little-endian 32-bit words, and negative ones keep their two's complement
// bits.
Bytes params(std::initializer_list<std::int32_t> values) {
    Bytes b;
    for (std::int32_t v : values) put32(b, std::uint32_t(v));
    return b;
}

// A red brush and the red square drawn before the hostile part; the frame is 1000 x 1000.
EmfWriter emfWithMarker() {
    // The frame is in hundredths of a millimetre and the writer's reference device has one pixel
    // per millimetre, so 1000 * 100 makes a frame of 1000 units a side.
    EmfWriter w(kSide * 100, kSide * 100);
    // The brush takes handle 2, which leaves handle 1 free for the row that creates a pen and lets
    // the fill region row name this brush again. In the colour the low byte is red.
    w.add(EmrCreateBrushIndirect, {2, 0, 0x0000FF, 0}).add(EmrSelectObject, {2});
    w.add(EmrRectangle, {10, 10, 110, 110});
    return w;
}

// A polygon-like record: bounds, count, points (32 or 16 bits each).
Bytes polyParams(const std::vector<QPoint>& points, bool wide) {
    // The bounds are the whole picture whatever the points are, and the count takes 32 bits in
    // both forms. The record type passed along with these bytes must match wide, or the points
    // would be read at the wrong width.
    Bytes b = params({0, 0, kSide, kSide, std::int32_t(points.size())});
    for (QPoint p : points) {
        if (wide) {
            put32(b, std::uint32_t(p.x()));
            put32(b, std::uint32_t(p.y()));
        } else {
            put16(b, std::uint16_t(p.x()));
            put16(b, std::uint16_t(p.y()));
        }
    }
    return b;
}

std::vector<QPoint> randomPoints(std::size_t count, int side = kSide) {
    // The fixed seed restarts the sequence on each call, so a given build gets the same points
    // every time and the expected results stay repeatable.
    std::mt19937 random(16);
    std::uniform_int_distribution<int> at(0, side);
    std::vector<QPoint> points(count);
    for (QPoint& p : points) p = QPoint(at(random), at(random));
    return points;
}

// RGNDATA of count random rectangles up to 200 units wide.
Bytes regionData(std::uint32_t count) {
    std::mt19937 random(19);
    std::uniform_int_distribution<int> at(0, kSide - 10), size(1, 200);
    // The header is eight 32-bit values, which is the 32 it gives as its own size, and each
    // rectangle takes 16 bytes. For 20,000 rectangles that makes 320,000 bytes of data and 320,032
    // in all.
    Bytes b = params({32, 1, std::int32_t(count), std::int32_t(16 * count), 0, 0, kSide, kSide});
    for (std::uint32_t i = 0; i < count; ++i) {
        const int x = at(random), y = at(random);
        // Width and height are drawn separately and are at least 1, so no rectangle is empty. An x
        // of 990 with a width of 200 ends at 1190, past the bounds given in the header.
        for (int v : {x, y, x + size(random), y + size(random)}) put32(b, std::uint32_t(v));
    }
    return b;
}

// RGNDATA of count columns of a staircase, a pixel wide and two apart, each a row lower than the
// last and reaching far down: united, they make a band per row of as many rectangles as the
// columns above it. left: where the first one stands.
Bytes staircaseRegion(std::uint32_t count, int left) {
    Bytes b = params({32, 1, std::int32_t(count), std::int32_t(16 * count), 0, 0, kSide, kSide});
    for (std::uint32_t i = 0; i < count; ++i)
        for (std::int64_t v : {left + 2 * std::int64_t(i), std::int64_t(i),
                               left + 2 * std::int64_t(i) + 1, std::int64_t(i) + 1'000'000})
            put32(b, std::uint32_t(v));
    return b;
}

// The parameters of EXTCREATEFONTINDIRECTW: object index, a 20-unit font of the character set
// and face.
Bytes fontParams(std::uint32_t index, std::uint8_t charSet, const std::u16string& face) {
    Bytes b = params({std::int32_t(index), -20, 0, 0, 0, 400});
    for (std::uint8_t v : {0, 0, 0, int(charSet), 0, 0, 0, 0}) b.push_back(v);
    for (std::size_t i = 0; i < 32; ++i) put16(b, i < face.size() ? face[i] : 0);
    return b;
}

// EXTTEXTOUTA of 8-bit text at x, y.
Bytes text8(std::int32_t x, std::int32_t y, const Bytes& text) {
    Bytes p = params({0, 0, 0, 0, 1, 0, 0, x, y, std::int32_t(text.size()), 76, 0, 0, 0, 0, 0, 0});
    p.insert(p.end(), text.begin(), text.end());
    while (p.size() % 4) p.push_back(0);
    return p;
}

// A clip region selected in place of the clip, then a rectangle over the picture through it.
Bytes clippedBy(const Bytes& region) {
    Bytes clip = params({std::int32_t(region.size()), 5});
    clip.insert(clip.end(), region.begin(), region.end());
    return emfWithMarker()
        .raw(EmrExtSelectClipRgn, clip)
        .add(EmrRectangle, {0, 0, kSide, kSide})
        .bytes();
}

// A region filled with the red brush.
Bytes filled(const Bytes& region) {
    Bytes fill = params({0, 0, kSide, kSide, std::int32_t(region.size()), 2});
    fill.insert(fill.end(), region.begin(), region.end());
    return emfWithMarker().raw(EmrFillRgn, fill).bytes();
}

// The red brush and square of emfWithMarker, in a Windows metafile.
WmfWriter wmfWithMarker() {
    WmfWriter w(0, 0, kSide, kSide, 1000);
    w.add(kWmfCreateBrush, {0, 0xFF, 0, 0}).add(kWmfSelectObject, {0});
    w.add(kWmfRectangle, {110, 110, 10, 10});
    return w;
}

// A path fed by count copies of one record, then stroked.
Bytes pathOf(std::uint32_t type, const Bytes& record, int count) {
    EmfWriter w = emfWithMarker();
    // The path opens after the marker was drawn, so the red square is painted at once and does not
    // become part of the path.
    w.add(EmrBeginPath, {});
    for (int i = 0; i < count; ++i) w.raw(type, record);
    return w.add(EmrEndPath, {}).add(EmrStrokePath, {0, 0, kSide, kSide}).bytes();
}

// A JPEG file whose frame header claims width x height.
QByteArray jpegClaiming(int width, int height) {
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QByteArray jpeg = encodedImage(tiny, "JPEG");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

// One hostile file and the exact result its playback must give. The bytes come from a function so
// that a file is built when its turn comes and freed before the next one; several of them take
// tens of megabytes.
struct Row {
    const char* what;
    std::function<Bytes()> file;
    PlayResult expected;
};

const std::vector<Row>& rows() {
    constexpr int kMany = 1'000'000;  // records feeding one open path
    static const std::vector<Row> table = {
        {"polygon of 10,000 random points",
         [] {
             return emfWithMarker().raw(EmrPolygon, polyParams(randomPoints(10000), true)).bytes();
         },
         PlayResult::OverBudget},
        {"polyline of 10,000 points, 200-unit pen",
         [] {
             return emfWithMarker()
                 .add(EmrCreatePen, {1, 0, 200, 0, 0xFF0000})
                 .add(EmrSelectObject, {1})
                 .raw(EmrPolyline16, polyParams(randomPoints(10000), false))
                 .bytes();
         },
         PlayResult::OverBudget},
        {"filled path of curves with control points at the 32-bit limits",
         [] {
             std::vector<QPoint> points;
             for (int i = 0; i < 1000; ++i)
                 points.insert(points.end(), {QPoint(INT32_MAX, INT32_MIN),
                                              QPoint(INT32_MIN, INT32_MAX), QPoint(500 + i, 500)});
             return emfWithMarker()
                 .add(EmrBeginPath, {})
                 .add(EmrMoveTo, {100, 100})
                 .raw(EmrPolyBezierTo, polyParams(points, true))
                 .add(EmrEndPath, {})
                 .add(EmrFillPath, {0, 0, kSide, kSide})
                 .bytes();
         },
         PlayResult::OverBudget},
        {"path of angle arcs",
         [] {
             const float start = 0, sweep = 359;
             Bytes arc = params({500, 500, 400});
             std::uint32_t bits;
             for (float f : {start, sweep}) {
                 std::memcpy(&bits, &f, 4);
                 put32(arc, bits);
             }
             return pathOf(EmrAngleArc, arc, kMany);
         },
         PlayResult::OverBudget},
        {"path of arcs to",
         [] {
             return pathOf(EmrArcTo, params({100, 100, 900, 900, 900, 500, 100, 500}), kMany);
         },
         PlayResult::OverBudget},
        {"path of lines to",
         [] {
             return pathOf(EmrLineTo, params({900, 900}), kMany);
         },
         PlayResult::OverBudget},
        {"path of moves (each replaces the last: nothing grows)",
         [] {
             return pathOf(EmrMoveTo, params({900, 900}), kMany);
         },
         PlayResult::Finished},
        {"path of polylines to",
         [] { return pathOf(EmrPolylineTo16, polyParams(randomPoints(4), false), kMany); },
         PlayResult::OverBudget},
        {"path of 32-bit polylines to",
         [] { return pathOf(EmrPolylineTo, polyParams(randomPoints(4), true), kMany); },
         PlayResult::OverBudget},
        {"path of curves to",
         [] { return pathOf(EmrPolyBezierTo16, polyParams(randomPoints(3), false), kMany); },
         PlayResult::OverBudget},
        {"path of polygons",
         [] { return pathOf(EmrPolygon, polyParams(randomPoints(4), true), kMany); },
         PlayResult::OverBudget},
        {"path of point-and-kind lists",
         [] {
             Bytes draw = polyParams(randomPoints(4), true);
             for (std::uint8_t kind : {6, 2, 4, 2}) draw.push_back(kind);
             return pathOf(EmrPolyDraw, draw, kMany);
         },
         PlayResult::OverBudget},
        {"clip region of 20,000 random rectangles", [] { return clippedBy(regionData(20000)); },
         PlayResult::Finished},
        {"clip path of a polygon of 10,000 random points",
         [] {
             return emfWithMarker()
                 .add(EmrBeginPath, {})
                 .raw(EmrPolygon, polyParams(randomPoints(10000), true))
                 .add(EmrEndPath, {})
                 .add(EmrSelectClipPath, {5})
                 .add(EmrRectangle, {0, 0, kSide, kSide})
                 .bytes();
         },
         PlayResult::OverBudget},
        {"fill region of 20,000 random rectangles", [] { return filled(regionData(20000)); },
         PlayResult::Finished},
        {"Windows metafile of 300 polygons of 32,767 points",
         [] {
             WmfWriter w = wmfWithMarker();
             std::vector<std::int16_t> polygon{32767};
             for (QPoint p : randomPoints(32767))
                 polygon.insert(polygon.end(), {std::int16_t(p.x()), std::int16_t(p.y())});
             for (int i = 0; i < 300; ++i) w.add(kWmfPolygon, polygon);
             return w.bytes();
         },
         PlayResult::OverBudget},
        {"one letter under 300,000 combining marks, with a spacing array",
         [] {
             const std::u16string cluster = u"a" + std::u16string(300'000, u'\u0301');
             return emfWithMarker()
                 .text(100, 500, cluster, std::vector<std::int32_t>(cluster.size(), 10))
                 .bytes();
         },
         PlayResult::Finished},
        {"clip region of 6,000 staircase columns beside the picture",
         [] { return clippedBy(staircaseRegion(6000, 5000)); }, PlayResult::Finished},
        {"fill region of 6,000 staircase columns beside the picture",
         [] { return filled(staircaseRegion(6000, -20000)); }, PlayResult::Finished},
        {"Windows region of 4,000 scans beside the picture, filled 50,000 times",
         [] {
             WmfWriter w = wmfWithMarker();
             std::vector<std::int16_t> region = {0, 6, 0, 0, 0, 4000, 1, 5000, 5000, 6000, 9000};
             for (std::int16_t k = 0; k < 4000; ++k)
                 region.insert(region.end(), {2, std::int16_t(5000 + k), std::int16_t(5001 + k),
                                              5000, std::int16_t(5001 + k), 2});
             w.add(kWmfCreateRegion, region);
             for (int i = 0; i < 50000; ++i) w.add(kWmfFillRegion, {1, 0});
             return w.bytes();
         },
         PlayResult::OverBudget},
        {"Windows metafile creating 400,000 objects into a full table",
         [] {
             WmfWriter w = wmfWithMarker();
             for (int i = 0; i < 400'000; ++i) w.add(kWmfCreateBrush, {0, 0, 0xFF, 0});
             return w.bytes();
         },
         PlayResult::Finished},
        {"five 4096 x 4096 pattern brushes without their bits",
         [] {
             EmfWriter w = emfWithMarker();
             for (std::int32_t i = 3; i < 8; ++i)
                 w.add(EmrCreateDibPatternBrushPt,
                       {i, 0, 32, 40, 72, 0, 40, 4096, 4096, 32 << 16 | 1, 0, 0, 0, 0, 0, 0});
             for (std::int32_t i = 3; i < 8; ++i)
                 w.add(EmrSelectObject, {i}).add(EmrRectangle, {200 + 50 * i, 0, 240 + 50 * i, 40});
             return w.bytes();
         },
         PlayResult::Finished},
        {"a 2048 x 2048 two-colour pattern, used in turn with another, 100,000 times",
         [] {
             EmfWriter w = emfWithMarker();
             for (std::int32_t i = 3; i < 5; ++i)
                 w.add(EmrCreateMonoBrush, {i, 0, 32, 48, 80, 0, 40, 2048, 2048, 1 << 16 | 1, 0, 0,
                                            0, 0, 0, 0, 0, 0xFFFFFF});
             for (int i = 0; i < 100'000; ++i)
                 w.add(EmrSelectObject, {3 + i % 2}).add(EmrRectangle, {500, 500, 503, 503});
             return w.bytes();
         },
         PlayResult::OverBudget},
        {"3,000 fonts of faces that match nothing, each used once",
         [] {
             EmfWriter w = emfWithMarker();
             for (int i = 0; i < 3000; ++i) {
                 const QString face = QStringLiteral("Nomatch%1").arg(i);
                 w.raw(EmrExtCreateFontIndirectW, fontParams(3, 0, face.toStdU16String()))
                     .add(EmrSelectObject, {3})
                     .text(200, 200 + i % 700, u"Hi");
             }
             return w.bytes();
         },
         PlayResult::OverBudget},
        {"30 runs of 30,000 Shift JIS characters the font lacks",
         [] {
             EmfWriter w = emfWithMarker();
             w.raw(EmrExtCreateFontIndirectW, fontParams(3, 128, u"Arial"))
                 .add(EmrSelectObject, {3});
             Bytes text;
             for (int i = 0; i < 30'000; ++i) text.insert(text.end(), {0x82, 0xA0});
             for (int i = 0; i < 30; ++i) w.raw(EmrExtTextOutA, text8(200, 200 + 20 * i, text));
             return w.bytes();
         },
         PlayResult::OverBudget},
        {"1 x 1 bitmap holding a JPEG that claims 16000 x 16000",
         [] {
             constexpr std::uint32_t kJpegCompression = 4;
             return emfWithMarker()
                 .raw(EmrStretchDIBits,
                      compressedBlitRecord(kJpegCompression, jpegClaiming(16000, 16000),
                                           QSize(1, 1), QRect(0, 0, kSide, kSide)))
                 .bytes();
         },
         PlayResult::Finished},
    };
    return table;
}

struct Drawn {
    QImage canvas;
    PlayResult result;
};

Drawn draw(const Bytes& file) {
    const auto data = readMetafile(std::make_shared<const FileContent>(file));
    Drawn drawn{QImage(kSide, kSide, QImage::Format_ARGB32_Premultiplied), PlayResult::Finished};
    drawn.canvas.fill(Qt::transparent);
    QPainter painter(&drawn.canvas);
    PainterBackend backend(painter);
    drawn.result = playMetafile(*data, backend, QRect(0, 0, kSide + 1, kSide + 1));
    return drawn;
}

TEST(MetafileHostile, EachEndsWithinTheBudgetKeepingWhatCameBefore) {
    for (const Row& row : rows()) {
        const Drawn drawn = draw(row.file());
        EXPECT_EQ(drawn.result, row.expected) << row.what;
        // Pixel 60, 60 is the centre of the marker, which runs from 10 to 110, so its outline has
        // no effect on the colour found.
        EXPECT_EQ(drawn.canvas.pixelColor(60, 60), QColor(Qt::red)) << row.what;
    }
}

// Playback that no one wants any more stops where it is, inside a record too (here in the
// middle of laying out a cluster of 300,000 marks), and keeps what it drew.
TEST(MetafileHostile, PlaybackLetGoOfStopsWithinTheRecord) {
    const std::u16string cluster = u"a" + std::u16string(300'000, u'\u0301');
    const auto data = readMetafile(std::make_shared<const FileContent>(
        emfWithMarker()
            .text(100, 500, cluster, std::vector<std::int32_t>(cluster.size(), 10))
            .add(EmrRectangle, {500, 10, 600, 110})
            .bytes()));
    // Asked at each of the five records up to the text, then within it.
    int asked = 0;
    const auto letGo = [&asked] { return ++asked > 6; };
    RecordingBackend backend(QRectF(0, 0, kSide, kSide));
    EXPECT_EQ(
        playMetafile(*data, backend, QRect(0, 0, kSide + 1, kSide + 1), DisplayMetrics(), letGo),
        PlayResult::OverBudget);
    EXPECT_EQ(asked, 7);
    ASSERT_EQ(backend.trace().filter("path").size(), 1) << backend.joined().toStdString();
    EXPECT_TRUE(backend.trace().filter("text").isEmpty());
}

// Outlines reaching to the 32-bit limits are cut to the picture before they are drawn: what
// can be seen of them is filled as it would be at full size.
TEST(MetafileHostile, OutlinesPastThePictureFillWhatCanBeSeen) {
    struct Case {
        const char* what;
        std::vector<QPoint> polygon;
        QPoint inside, outside;
    };
    // The far edges lie out of sight, so the near ones decide. The triangle's long side is where x
    // + y = INT32_MAX + 500, which leaves all with x and y above 500 filled: 750, 750 is in and
    // 250, 250 is out. In the bow tie, 900, 500 lies between the lobes, where a ray to the right
    // crosses two edges and so counts as outside.
    const std::vector<Case> cases = {
        {"rectangle over the upper half",
         {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, 500}, {INT32_MIN, 500}},
         {500, 250},
         {500, 750}},
        {"triangle whose far corners are out of sight",
         {{500, 500}, {INT32_MAX, 500}, {500, INT32_MAX}},
         {750, 750},
         {250, 250}},
        {"bow tie crossing itself far outside (alternate filling)",
         {{0, 0}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 0}, {0, INT32_MAX}},
         {100, 500},  // the lobe on the left: above the diagonal
         {900, 500}},
    };
    for (const Case& c : cases) {
        // Starts from a bare writer without the marker square, so red can come from the polygon
        // alone.
        const Drawn drawn = draw(EmfWriter(kSide * 100, kSide * 100)
                                     .add(EmrCreateBrushIndirect, {2, 0, 0x0000FF, 0})
                                     .add(EmrSelectObject, {2})
                                     .add(EmrSelectObject, {std::int32_t(0x80000008)})  // no pen
                                     .raw(EmrPolygon, polyParams(c.polygon, true))
                                     .bytes());
        EXPECT_EQ(drawn.result, PlayResult::Finished) << c.what;
        EXPECT_EQ(drawn.canvas.pixelColor(c.inside), QColor(Qt::red)) << c.what;
        // The canvas began transparent, so an alpha of 0 means nothing was painted there.
        EXPECT_EQ(drawn.canvas.pixelColor(c.outside).alpha(), 0) << c.what;
    }
}

}  // namespace
