/*
 * Plays the records of an enhanced metafile onto a MetafilePlayer. PlayEnhancedRecords walks the
 * bytes, checks each record's size against the minimum for its type and calls the handler that a
 * table gives for that type. The handler reads its fields in file order and passes them to the
 * player, which holds the drawing state, the objects and the budget. Handlers return nothing: one
 * that meets bad data leaves its reader in the failed state, and the loop then ends playback as
 * malformed.
 */
#include "platform/graphics/metafile/EmfRecords.h"

#include <array>
#include <cmath>

#include "platform/graphics/metafile/PixelRegion.h"
#include "platform/graphics/metafile/RecordDib.h"
#include "platform/graphics/metafile/TextFont.h"

namespace {

// What a handler gets to work with. Offsets stored inside a record count from the record's first
// byte, so bytes includes the 8 bytes of type and size that the reader has already passed. A
// handler sets stop to end playback without an error.
struct Record {
    MetafilePlayer& player;
    LeReader in;  // over the whole record, positioned after type and size
    std::span<const std::uint8_t> bytes;
    std::uint32_t type;
    bool stop = false;
};

using Handler = void (*)(Record&);

enum : std::uint32_t {
    kHeader = 1,
    kEof = 14,
    kMaxType = 122,
};

QPointF point32(LeReader& in) {
    // x is read in a statement of its own because the arguments of one call may be evaluated in
    // either order, which could swap the two coordinates.
    const double x = in.s32();
    return QPointF(x, in.s32());
}

// --- poly shapes ---------------------------------------------------------------------------

template <bool Wide>
QPolygonF readPoly(Record& r) {
    r.in.skip(16);  // bounds
    return ReadPoints(r.in, r.in.u32(), Wide);
}

// Wide tells 32-bit coordinates from 16-bit ones. Both forms share the layout of bounds, count and
// points, so one body serves ten record types.
template <bool Wide>
void polyShape(Record& r) {
    const QPolygonF points = readPoly<Wide>(r);
    if (r.in.failed()) return;
    MetafilePlayer& p = r.player;
    // Type 87, for example, becomes 87 - 83 = 4 and draws a polyline, as type 4 does.
    switch (Wide ? r.type : r.type - 83) {  // the 16-bit types are the 32-bit ones + 83
        case 2:
            p.polyBezier(points);
            break;
        case 3:
            p.polygon(points);
            break;
        case 4:
            p.polyline(points);
            break;
        case 5:
            p.polyBezierTo(points);
            break;
        case 6:
            p.polylineTo(points);
            break;
        default:
            break;
    }
}

// The record holds the number of figures, the total of points, one count per figure and then all
// points in a single run. Counts of 3 and 4 cut that run into points 0 to 2 and 3 to 6.
template <bool Wide>
void polyPoly(Record& r) {
    r.in.skip(16);
    const std::uint32_t polys = r.in.u32();
    const std::uint32_t total = r.in.u32();
    // Each count takes 4 bytes, so the number of figures is held against the bytes left before the
    // vector is allocated. Skipping one byte more than remains puts the reader in its failed
    // state, which is how handlers here report a malformed record.
    if (polys > r.in.remaining() / 4) return r.in.skip(r.in.remaining() + 1);
    std::vector<std::uint32_t> counts(polys);
    // Summed in 64 bits, since 32-bit counts could wrap round to a small total. A sum below the
    // total is accepted, and the points left over are not drawn.
    std::uint64_t sum = 0;
    for (auto& c : counts) sum += (c = r.in.u32());
    if (sum > total) return r.in.skip(r.in.remaining() + 1);
    const QPolygonF all = ReadPoints(r.in, total, Wide);
    if (r.in.failed()) return;
    std::vector<QPolygonF> parts;
    qsizetype at = 0;
    for (auto c : counts) {
        parts.push_back(all.mid(at, qsizetype(c)));
        at += qsizetype(c);
    }
    // Types 8 and 91 are the closed forms; 7 and 90, which share this handler, are open lines.
    const bool polygon = r.type == 8 || r.type == 91;
    polygon ? r.player.polyPolygon(parts) : r.player.polyPolyline(parts);
}

template <bool Wide>
void polyDraw(Record& r) {
    const QPolygonF points = readPoly<Wide>(r);
    // One kind byte follows for each point, after the whole run of points. The test below covers
    // both reads.
    const auto kinds = r.in.bytes(std::size_t(points.size()));
    if (r.in.failed()) return;
    MetafilePlayer& p = r.player;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const std::uint8_t k = kinds[std::size_t(i)];
        // Bits 2 and 4 give the kind and bit 1 asks to close the figure. A byte of 3 leaves 2
        // under the mask, so it draws a line and then closes. A bezier start without two more
        // points after it is drawn as a line, which keeps the index inside the polygon.
        if ((k & 6) == 6) {  // moveto
            p.moveTo(points[i]);
        } else if ((k & 6) == 4 && i + 2 < points.size()) {  // bezierto: three points
            p.polyBezierTo(QPolygonF({points[i], points[i + 1], points[i + 2]}));
            i += 2;
        } else {
            p.lineTo(points[i]);
        }
        if (k & 1) p.closeFigure();
    }
}

// --- state ---------------------------------------------------------------------------------

void windowExt(Record& r) { r.player.dc().windowExt = point32(r.in); }
// The short handlers in this group don't test failed(), because the minimum size was checked
// before the call. For this type it is 16: 8 for type and size, and 8 for the point.
void windowOrg(Record& r) { r.player.dc().windowOrg = point32(r.in); }
void viewportExt(Record& r) { r.player.dc().viewportExt = point32(r.in); }
void viewportOrg(Record& r) { r.player.dc().viewportOrg = point32(r.in); }
void mapMode(Record& r) { r.player.dc().mapMode = int(r.in.u32()); }
void bkMode(Record& r) { r.player.dc().bkMode = int(r.in.u32()); }
void polyFillMode(Record& r) { r.player.dc().polyFillMode = int(r.in.u32()); }
void rop2(Record& r) { r.player.dc().rop2 = int(r.in.u32()); }
void textAlign(Record& r) { r.player.dc().textAlign = r.in.u32(); }
void textColor(Record& r) { r.player.dc().textColor = ReadColorRef(r.in); }
void bkColor(Record& r) { r.player.dc().bkColor = ReadColorRef(r.in); }
void arcDirection(Record& r) { r.player.dc().clockwiseArcs = r.in.u32() == 2; }
void moveTo(Record& r) { r.player.moveTo(point32(r.in)); }
void lineTo(Record& r) { r.player.lineTo(point32(r.in)); }
void saveDC(Record& r) { r.player.saveDC(); }
void restoreDC(Record& r) { r.player.restoreDC(r.in.s32()); }
void setPixel(Record& r) {
    // The point is taken first because the colour follows it in the record.
    const QPointF at = point32(r.in);
    r.player.setPixel(at, ReadColorRef(r.in));
}

void scaleExt(Record& r) {
    const double xn = r.in.s32(), xd = r.in.s32(), yn = r.in.s32(), yd = r.in.s32();
    // Type 31 scales the viewport and 32 the window. Both store a numerator and a denominator for
    // x, then the same for y.
    r.type == 31 ? r.player.scaleViewportExt(xn, xd, yn, yd)
                 : r.player.scaleWindowExt(xn, xd, yn, yd);
}

QTransform readXform(LeReader& in) {
    const double m11 = in.f32(), m12 = in.f32(), m21 = in.f32(), m22 = in.f32();
    const double dx = in.f32(), dy = in.f32();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// Refuses NaN, infinity and huge values. Once in the world transform, they would spread to the
// coordinates of later records.
bool usable(const QTransform& t) {
    const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e12) return false;
    return true;
}

void setWorldTransform(Record& r) {
    const QTransform t = readXform(r.in);
    // An unusable matrix is passed over and the current one stays; the record does not count as
    // malformed.
    if (usable(t)) r.player.dc().world = t;
}

void modifyWorldTransform(Record& r) {
    const QTransform t = readXform(r.in);
    const std::uint32_t mode = r.in.u32();
    if (!usable(t)) return;
    QTransform& world = r.player.dc().world;
    switch (mode) {
        case 1:
            world.reset();
            break;
        case 2:
            world = t * world;
            break;  // the new transform applies first
        // The current transform applies first here. If t doubles and world moves by 10, x = 5
        // gives 5 * 2 + 10 = 20 in mode 2 but (5 + 10) * 2 = 30 in this one.
        case 3:
            world = world * t;
            break;
        case 4:
            world = t;
            break;
        default:
            break;
    }
}

// --- objects -------------------------------------------------------------------------------

void selectObject(Record& r) { r.player.selectObject(r.in.u32()); }
void deleteObject(Record& r) { r.player.deleteObject(r.in.u32()); }

void createPen(Record& r) {
    const std::uint32_t index = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Pen;
    o.pen.style = r.in.u32();
    o.pen.width = r.in.s32();
    // The width is stored as a point. Its y has no use here but must be read to reach the colour.
    r.in.s32();
    o.pen.color = ReadColorRef(r.in);
    r.player.createObject(index, std::move(o));
}

void extCreatePen(Record& r) {
    // The index comes first, followed by the place of an optional bitmap, given as offsets from
    // the start of the record. The dash lengths come last and vary in number.
    const std::uint32_t index = r.in.u32();
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Pen;
    o.pen.style = r.in.u32();
    o.pen.width = r.in.u32();
    const std::uint32_t brushStyle = r.in.u32();
    o.pen.color = ReadColorRef(r.in);
    const std::uint32_t hatch = r.in.u32();
    const std::uint32_t entries = r.in.u32();
    // The low four bits of the style hold the line style. Only they are replaced, so the other
    // style bits survive.
    if (brushStyle == LogBrush::Null) o.pen.style = (o.pen.style & ~0xFu) | LogPen::Null;
    if (brushStyle == LogBrush::Hatched) {
        LogBrush brush;
        brush.style = LogBrush::Hatched;
        brush.color = o.pen.color;
        brush.hatch = hatch;
        o.pen.brush = brush;
    }
    // A pattern pen carries its bitmap in the record; one that cannot be read draws in the
    // pen's colour.
    if (brushStyle == LogBrush::Pattern || brushStyle == LogBrush::DibPattern ||
        brushStyle == LogBrush::DibPatternPt) {
        LogBrush brush;
        brush.style = LogBrush::DibPatternPt;
        brush.color = o.pen.color;
        brush.pattern = DecodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget());
        if (!brush.pattern.isNull()) o.pen.brush = brush;
    }
    // Testing the count first keeps entries * 4 from wrapping: 0x40000001 * 4 would come out as 4
    // in 32 bits. If either test fails, the pen is still created, with no dashes read.
    if (entries <= 64 && entries * 4 <= r.in.remaining())
        for (std::uint32_t i = 0; i < entries; ++i) o.pen.dashes.push_back(r.in.u32());
    r.player.createObject(index, std::move(o));
}

void createBrush(Record& r) {
    const std::uint32_t index = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = r.in.u32();
    o.brush.color = ReadColorRef(r.in);
    o.brush.hatch = r.in.u32();
    // This record has no bitmap to offer, so a style that would need one, or an unknown style,
    // becomes a solid brush in the given colour.
    if (o.brush.style != LogBrush::Solid && o.brush.style != LogBrush::Null &&
        o.brush.style != LogBrush::Hatched)
        o.brush.style = LogBrush::Solid;
    r.player.createObject(index, std::move(o));
}

void createPatternBrush(Record& r) {
    const std::uint32_t index = r.in.u32();
    r.in.u32();  // usage
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = LogBrush::DibPatternPt;
    o.brush.pattern = DecodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget());
    o.brush.monochrome = r.type == 93;
    // The brush is created even if the bitmap could not be decoded, so that later records can
    // still select its index.
    o.brush.color = Qt::gray;
    // Type 93 is reduced to a two-entry table, black at index 0 and white at index 1. A null image
    // is left alone.
    if (o.brush.monochrome && !o.brush.pattern.isNull())
        o.brush.pattern = o.brush.pattern.convertToFormat(
            QImage::Format_Indexed8, {QColor(Qt::black).rgb(), QColor(Qt::white).rgb()});
    r.player.createObject(index, std::move(o));
}

void createFont(Record& r) {
    const std::uint32_t index = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Font;
    LogFont& f = o.font;
    f.height = r.in.s32();
    f.width = r.in.s32();
    f.escapement = r.in.s32();
    r.in.s32();  // orientation
    f.weight = r.in.s32();
    f.italic = r.in.u8();
    f.underline = r.in.u8();
    f.strikeOut = r.in.u8();
    f.charSet = r.in.u8();
    r.in.skip(4);
    // The minimum size of 40 ends just before the name, so the name may be short or absent. At
    // most 64 bytes are taken, which is 32 UTF-16 units.
    const auto face = r.in.bytes(std::min<std::size_t>(64, r.in.remaining()));
    f.face = DecodeText16(face);
    // Cuts at the first zero, as the rest of the fixed field may hold anything. A name that fills
    // the field has no zero and is kept whole.
    f.face.truncate(f.face.indexOf(QChar(0)) < 0 ? f.face.size() : f.face.indexOf(QChar(0)));
    r.player.createObject(index, std::move(o));
}

// The colours are not read. The object only fills its index, so that records which select or
// delete the palette find something there.
void createPalette(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Palette;
    r.player.createObject(r.in.u32(), std::move(o));
}

// --- shapes --------------------------------------------------------------------------------

void rectangle(Record& r) { r.player.rectangle(ReadRect32(r.in)); }
void ellipse(Record& r) { r.player.ellipse(ReadRect32(r.in)); }
void roundRect(Record& r) {
    const QRectF box = ReadRect32(r.in);
    const double w = r.in.s32(), h = r.in.s32();
    r.player.roundRect(box, QSizeF(w, h));
}
void arc(Record& r) {
    const QRectF box = ReadRect32(r.in);
    const QPointF start = point32(r.in), end = point32(r.in);
    using K = MetafilePlayer::ArcKind;
    // Type 55 is the one that falls through to ArcTo.
    const K kind = r.type == 45   ? K::Arc
                   : r.type == 46 ? K::Chord
                   : r.type == 47 ? K::Pie
                                  : K::ArcTo;
    if (!r.in.failed()) r.player.arc(box, start, end, kind);
}
void angleArc(Record& r) {
    const QPointF c = point32(r.in);
    const double radius = r.in.u32();
    const double start = r.in.f32(), sweep = r.in.f32();
    // An angle that is NaN or infinite drops this one shape, and playback goes on.
    if (std::isfinite(start) && std::isfinite(sweep)) r.player.angleArc(c, radius, start, sweep);
}

// --- paths and clipping ----------------------------------------------------------------------

void beginPath(Record& r) { r.player.beginPath(); }
void endPath(Record& r) { r.player.endPath(); }
void closeFigure(Record& r) { r.player.closeFigure(); }
void fillPath(Record& r) { r.player.fillPath(); }
void strokeAndFillPath(Record& r) { r.player.strokeAndFillPath(); }
void strokePath(Record& r) { r.player.strokePath(); }
void abortPath(Record& r) { r.player.abortPath(); }
void selectClipPath(Record& r) { r.player.selectClipPath(int(r.in.u32())); }
void intersectClipRect(Record& r) { r.player.intersectClipRect(ReadRect32(r.in)); }
void excludeClipRect(Record& r) { r.player.excludeClipRect(ReadRect32(r.in)); }
void offsetClip(Record& r) { r.player.offsetClip(point32(r.in)); }

void extSelectClipRgn(Record& r) {
    const std::uint32_t size = r.in.u32();
    const int mode = int(r.in.u32());
    // A size of zero means that no region data follows. Passing std::nullopt keeps this case apart
    // from a region that has no rectangles.
    if (size == 0) return r.player.selectClipRegion(std::nullopt, mode);
    const std::vector<QRectF> rects = ReadEnhancedRegion(r.in, size, r.player.budget());
    if (!r.in.failed())
        r.player.selectClipRegion(RegionOutline(rects, r.player.setup().deviceToOutput), mode);
}

void regionRecord(Record& r) {
    // The fields before the region data depend on the type: 71 adds a brush index, and 72 adds a
    // brush index and a frame size. Reading them in this order leaves the reader at the region
    // header.
    r.in.skip(16);
    const std::uint32_t size = r.in.u32();
    std::uint32_t brushIndex = 0;
    double w = 1, h = 1;
    if (r.type == 71 || r.type == 72) brushIndex = r.in.u32();
    if (r.type == 72) {
        w = r.in.s32();
        h = r.in.s32();
    }
    const std::vector<QRectF> rects = ReadEnhancedRegion(r.in, size, r.player.budget());
    if (r.in.failed()) return;
    const QPainterPath region = RegionOutline(rects, r.player.setup().deviceToOutput);
    LogBrush brush = r.player.dc().brush;
    // Types 71 and 72 name their own brush, while 74 fills with the current one. An index that is
    // empty or holds another kind of object skips the drawing without ending playback.
    if (r.type == 71 || r.type == 72) {
        const GdiObject* o = r.player.object(brushIndex);
        if (!o || o->kind != GdiObject::Brush) return;
        brush = o->brush;
    }
    switch (r.type) {
        case 71:
        case 74:
            r.player.fillRegion(region, brush);
            break;
        case 72:
            r.player.frameRegion(region, brush, QSizeF(w, h));
            break;
        case 73:
            r.player.invertRegion(region);
            break;
        default:
            break;
    }
}

// --- text ----------------------------------------------------------------------------------

// The record's string: glyph indices of the selected font, or text in the font's character set.
QString recordText(std::span<const std::uint8_t> raw, bool wide, const LogFont& font,
                   MetafilePlayer::TextOptions& options) {
    // Glyph indices go into options and the returned string stays empty. The loop runs only while
    // a whole index is left, so an odd last byte of 16-bit data is ignored.
    if (options.flags & MetafilePlayer::TextOptions::GlyphIndices) {
        LeReader in(raw);
        while (in.remaining() >= (wide ? 2u : 1u))
            options.glyphs.push_back(wide ? in.u16() : in.u8());
        return {};
    }
    return wide ? DecodeText16(raw, font) : DecodeText8(raw, font, &options.dxPerUnit);
}

void extTextOut(Record& r) {
    r.in.skip(16);  // bounds
    r.in.u32();     // graphics mode
    r.in.skip(8);   // scales
    const QPointF reference = point32(r.in);
    const std::uint32_t chars = r.in.u32();
    const std::uint32_t offString = r.in.u32();
    MetafilePlayer::TextOptions options;
    options.flags = r.in.u32();
    const QRectF box = ReadRect32(r.in);
    const std::uint32_t offDx = r.in.u32();
    if (r.in.failed()) return;
    // The record always has the rectangle, but it counts only with flag 2 (opaque) or 4 (clipped).
    if (options.flags & 6) options.box = box;
    const bool wide = r.type == 84;
    // Worked out in 64 bits: 0x80000000 characters of 2 bytes would wrap to 0 in 32 bits and pass
    // the test below. The offset is compared first so that the subtraction can't go below zero.
    const std::uint64_t textBytes = std::uint64_t(chars) * (wide ? 2 : 1);
    if (offString > r.bytes.size() || textBytes > r.bytes.size() - offString)
        return r.in.skip(r.in.remaining() + 1);
    const QString text =
        recordText(r.bytes.subspan(offString, textBytes), wide, r.player.dc().font, options);
    // Flag 0x2000 stores an x and a y distance for each character, so 5 characters have 10 values
    // in 40 bytes.
    const std::uint64_t dxCount = std::uint64_t(chars) * ((options.flags & 0x2000) ? 2 : 1);
    // Distances that don't fit in the record are left out and the text is still drawn, whereas a
    // string that doesn't fit makes the record malformed.
    if (offDx != 0 && offDx <= r.bytes.size() && dxCount * 4 <= r.bytes.size() - offDx) {
        LeReader dx(r.bytes.subspan(offDx, dxCount * 4));
        for (std::uint64_t i = 0; i < dxCount; ++i) options.dx.push_back(dx.s32());
    }
    r.player.textOut(reference, text, options);
}

void smallTextOut(Record& r) {
    const QPointF reference = point32(r.in);
    const std::uint32_t chars = r.in.u32();
    MetafilePlayer::TextOptions options;
    options.flags = r.in.u32();
    r.in.skip(12);  // graphics mode, scales
    // With flag 0x100 the rectangle is absent from the record, and the text starts 16 bytes
    // earlier.
    if (!(options.flags & 0x100)) options.box = ReadRect32(r.in);
    const bool narrow = options.flags & 0x200;
    const auto raw = r.in.bytes(std::size_t(chars) * (narrow ? 1 : 2));
    if (r.in.failed()) return;
    // Flags 0x100 and 0x200 describe only the layout of this record, so they are removed before
    // the player sees the options.
    options.flags &= 6 | MetafilePlayer::TextOptions::GlyphIndices;
    r.player.textOut(reference, recordText(raw, !narrow, r.player.dc().font, options), options);
}

// --- bitmaps -------------------------------------------------------------------------------

void bitBlt(Record& r) {
    r.in.skip(16);
    const double x = r.in.s32(), y = r.in.s32(), w = r.in.s32(), h = r.in.s32();
    const std::uint32_t rop = r.in.u32();
    const double xSrc = r.in.s32(), ySrc = r.in.s32();
    r.in.skip(24 + 4 + 4);  // source transform, background colour, usage
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    double wSrc = w, hSrc = h;
    // Type 76 has no source size and copies one to one, so the target's size serves. The
    // stretching types add two more values, which is why their minimum is 108 rather than 100.
    if (r.type == 77 || r.type == 114 || r.type == 116) {
        wSrc = r.in.s32();
        hSrc = r.in.s32();
    }
    if (r.in.failed()) return;
    const QRectF target(x, y, w, h);
    // Without a bitmap header there is no source, and the rectangle is filled by the raster
    // operation alone.
    if (cbBmi == 0) return r.player.patBlt(target, rop);
    const QImage image =
        DecodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget());
    // Alpha blending and transparent blits draw their source plainly.
    const std::uint32_t plain = (r.type == 114 || r.type == 116) ? 0x00CC0020 : rop;
    r.player.drawBitmap(image, QRectF(xSrc, ySrc, wSrc, hSrc), target, plain);
}

// The source rectangle of a bottom-up bitmap counts its y from the bottom row; the decoded
// image is top-down.
void stretchDIBits(Record& r) {
    r.in.skip(16);
    const double x = r.in.s32(), y = r.in.s32();
    const double xSrc = r.in.s32(), ySrc = r.in.s32(), wSrc = r.in.s32(), hSrc = r.in.s32();
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    r.in.u32();  // usage
    const std::uint32_t rop = r.in.u32();
    const double w = r.in.s32(), h = r.in.s32();
    if (r.in.failed()) return;
    bool topDown = false;
    const QImage image =
        DecodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget(), &topDown);
    // An unreadable bitmap is skipped, and since the reader has not failed, the records after it
    // still play.
    if (image.isNull()) return;
    // For a bottom-up image of 100 rows, ySrc = 10 and hSrc = 20 give 100 - 10 - 20 = 70, so rows
    // 70 to 89 of the decoded image are used.
    const double top = topDown ? ySrc : image.height() - ySrc - hSrc;
    r.player.drawBitmap(image, QRectF(xSrc, top, wSrc, hSrc), QRectF(x, y, w, h), rop);
}

void setDIBitsToDevice(Record& r) {
    r.in.skip(16);
    const double x = r.in.s32(), y = r.in.s32();
    const double xSrc = r.in.s32(), ySrc = r.in.s32(), wSrc = r.in.s32(), hSrc = r.in.s32();
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    if (r.in.failed()) return;
    bool topDown = false;
    const QImage image =
        DecodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget(), &topDown);
    if (image.isNull()) return;
    const double top = topDown ? ySrc : image.height() - ySrc - hSrc;
    // This record stores neither a target size nor a raster operation. The source size is used for
    // both rectangles, with a plain copy.
    r.player.drawBitmap(image, QRectF(xSrc, top, wSrc, hSrc), QRectF(x, y, wSrc, hSrc), 0x00CC0020);
}

void gradientFill(Record& r) {
    r.in.skip(16);
    const std::uint32_t vertices = r.in.u32(), shapes = r.in.u32(), mode = r.in.u32();
    // A vertex takes 16 bytes: two 32-bit coordinates and four 16-bit channels. The check comes
    // before the vector is allocated.
    if (vertices > r.in.remaining() / 16) return r.in.skip(r.in.remaining() + 1);
    struct Vertex {
        QPointF p;
        QColor c;
    };
    std::vector<Vertex> v(vertices);
    for (auto& e : v) {
        e.p = point32(r.in);
        // The high byte of each channel is kept, so 0xFF00 becomes 255. The fourth channel is read
        // only to reach the next vertex.
        const int red = r.in.u16() >> 8, green = r.in.u16() >> 8, blue = r.in.u16() >> 8;
        r.in.u16();
        e.c = QColor(red, green, blue);
    }
    const std::uint32_t each = mode == 2 ? 3 : 2;
    // Dividing the bytes left, instead of multiplying the shape count, avoids an overflow.
    if (shapes > r.in.remaining() / (4 * each)) return r.in.skip(r.in.remaining() + 1);
    for (std::uint32_t s = 0; s < shapes; ++s) {
        // A rectangle fills only two entries. The third stays 0, which passes the range test
        // whenever there is a vertex at all.
        std::uint32_t idx[3] = {0, 0, 0};
        for (std::uint32_t k = 0; k < each; ++k) idx[k] = r.in.u32();
        // A bad index loses only its own shape, because all indices of the shape have been read by
        // now and the reader stands at the next one.
        if (idx[0] >= vertices || idx[1] >= vertices || idx[2] >= vertices) continue;
        if (mode == 2) {
            // A triangle is painted in one flat colour, the mean of its corners: reds of 255, 0
            // and 0 give 85.
            const QColor a = v[idx[0]].c, b = v[idx[1]].c, c = v[idx[2]].c;
            r.player.gradientTriangle(
                QPolygonF({v[idx[0]].p, v[idx[1]].p, v[idx[2]].p}),
                QColor((a.red() + b.red() + c.red()) / 3, (a.green() + b.green() + c.green()) / 3,
                       (a.blue() + b.blue() + c.blue()) / 3));
        } else {
            r.player.gradientRect(QRectF(v[idx[0]].p, v[idx[1]].p), v[idx[0]].c, v[idx[1]].c,
                                  mode == 1);
        }
    }
}

// Playback finishes here even if more bytes follow.
void endOfFile(Record& r) { r.stop = true; }
void ignore(Record&) {}

// The smallest size of each record type that has fixed fields, header included: checked
// before the handler runs, so that handlers only check what a record sizes for itself.
const std::array<std::uint32_t, kMaxType + 1>& minimumSizes() {
    // Entries start at 8, the size of type and size alone, and are raised where a type has fixed
    // fields. A handler that reads further fixed fields needs a larger entry here, or its reads
    // can fail after some state has already changed.
    static const std::array<std::uint32_t, kMaxType + 1> table = [] {
        std::array<std::uint32_t, kMaxType + 1> t{};
        t.fill(8);
        const auto set = [&](std::initializer_list<std::uint32_t> types, std::uint32_t size) {
            for (std::uint32_t type : types) t[type] = size;
        };
        set({2, 3, 4, 5, 6, 85, 86, 87, 88, 89, 56, 92}, 28);
        set({7, 8, 90, 91}, 32);
        set({9, 10, 11, 12, 13, 26, 27, 54}, 16);
        set({15}, 20);
        set({17, 18, 19, 20, 21, 22, 24, 25, 34, 37, 40, 49, 57, 67}, 12);
        set({29, 30, 31, 32, 39, 42, 43}, 24);
        set({35}, 32);
        set({36}, 36);
        set({38, 41, 73, 74}, 28);
        set({44, 71, 93, 94}, 32);
        set({45, 46, 47, 55, 72, 82}, 40);
        set({75}, 16);
        set({76}, 100);
        set({77, 114, 116}, 108);
        set({80, 83, 84}, 76);
        set({81}, 80);
        set({95}, 52);
        set({108, 118}, 36);
        return t;
    }();
    return table;
}

const std::array<Handler, kMaxType + 1>& handlers() {
    // Built once, at the first call. Filling with ignore first means that a type without a handler
    // still has a function to call.
    static const std::array<Handler, kMaxType + 1> table = [] {
        std::array<Handler, kMaxType + 1> t{};
        t.fill(ignore);
        for (std::uint32_t type : {2u, 3u, 4u, 5u, 6u}) t[type] = polyShape<true>;
        for (std::uint32_t type : {85u, 86u, 87u, 88u, 89u}) t[type] = polyShape<false>;
        // Where types share a handler, it tells them apart by r.type, so adding a type to such a
        // row also needs a look at the branches inside.
        t[7] = t[8] = polyPoly<true>;
        t[90] = t[91] = polyPoly<false>;
        t[56] = polyDraw<true>;
        t[92] = polyDraw<false>;
        t[9] = windowExt;
        t[10] = windowOrg;
        t[11] = viewportExt;
        t[12] = viewportOrg;
        t[14] = endOfFile;
        t[15] = setPixel;
        t[17] = mapMode;
        t[18] = bkMode;
        t[19] = polyFillMode;
        t[20] = rop2;
        t[22] = textAlign;
        t[24] = textColor;
        t[25] = bkColor;
        t[26] = offsetClip;
        t[27] = moveTo;
        t[29] = excludeClipRect;
        t[30] = intersectClipRect;
        t[31] = t[32] = scaleExt;
        t[33] = saveDC;
        t[34] = restoreDC;
        t[35] = setWorldTransform;
        t[36] = modifyWorldTransform;
        t[37] = selectObject;
        t[38] = createPen;
        t[39] = createBrush;
        t[40] = deleteObject;
        t[41] = angleArc;
        t[42] = ellipse;
        t[43] = rectangle;
        t[44] = roundRect;
        t[45] = t[46] = t[47] = t[55] = arc;
        t[49] = createPalette;
        t[54] = lineTo;
        t[57] = arcDirection;
        t[59] = beginPath;
        t[60] = endPath;
        t[61] = closeFigure;
        t[62] = fillPath;
        t[63] = strokeAndFillPath;
        t[64] = strokePath;
        t[67] = selectClipPath;
        t[68] = abortPath;
        t[71] = t[72] = t[73] = t[74] = regionRecord;
        t[75] = extSelectClipRgn;
        t[76] = t[77] = t[114] = t[116] = bitBlt;
        t[80] = setDIBitsToDevice;
        t[81] = stretchDIBits;
        t[82] = createFont;
        t[83] = t[84] = extTextOut;
        t[93] = t[94] = createPatternBrush;
        t[95] = extCreatePen;
        t[108] = smallTextOut;
        t[118] = gradientFill;
        return t;
    }();
    return table;
}

}  // namespace

// Reads a region of size bytes at the reader's position. Bad data leaves the reader failed and the
// list possibly incomplete, so callers test failed() before using the result.
std::vector<QRectF> ReadEnhancedRegion(LeReader& in, std::uint64_t size, PlayBudget& budget) {
    // RGNDATAHEADER: size 32, type 1, rectangle count, buffer size, bounds; then the rectangles.
    const std::size_t start = in.offset();
    const std::uint32_t headerSize = in.u32();
    in.u32();
    const std::uint32_t count = in.u32();
    in.u32();
    in.skip(16);
    std::vector<QRectF> rects;
    // With size = 64 there is room for (64 - 32) / 16 = 2 rectangles. Taking the smaller of size
    // and 32 makes a size of 20 leave 0 instead of wrapping to a huge number.
    if (in.failed() || headerSize < 32 || count > (size - std::min<std::uint64_t>(size, 32)) / 16) {
        in.skip(in.remaining() + 1);
        return rects;
    }
    // Out of budget: the region is empty, and playback ends at the next record.
    if (!budget.charge(std::int64_t(count) * PlayBudget::kRegionRect)) return rects;
    // The header states its own length, so a longer one is stepped over. The size came from the
    // record and may promise more than is there, hence the failed() test in the loop.
    in.seek(start + headerSize);
    rects.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i)
        rects.push_back(ReadRect32(in).normalized());
    return rects;
}

PlayResult PlayEnhancedRecords(const MetafileData& data, MetafilePlayer& player) {
    const std::span<const std::uint8_t> all(data.bytes->data(), data.recordsEnd);
    std::size_t offset = data.recordsBegin;
    bool first = true;
    // offset never passes the end, as each step is at most the bytes left; this relies on
    // recordsBegin not lying beyond recordsEnd. Fewer than 8 bytes at the end are ignored.
    while (all.size() - offset >= 8) {
        LeReader head(all.subspan(offset, 8));
        const std::uint32_t type = head.u32();
        const std::uint32_t size = head.u32();
        // A size below 8 would let the loop stand still or read the same bytes again. The first
        // record must be the header, and the type is compared with kMaxType before it indexes the
        // table.
        if (size < 8 || size > all.size() - offset || (first && type != kHeader) ||
            (type <= kMaxType && size < minimumSizes()[type]))
            return PlayResult::Malformed;
        first = false;
        // Charged before the handler runs. What earlier records drew stays with the player.
        if (!player.budget().nextRecord()) return PlayResult::OverBudget;
        Record record{player, LeReader(all.subspan(offset, size)), all.subspan(offset, size), type};
        record.in.seek(8);
        // Types above the table are stepped over by their size.
        if (type <= kMaxType) handlers()[type](record);
        // Tested after the handler, so a malformed record ends playback here, before stop is
        // looked at.
        if (record.in.failed()) return PlayResult::Malformed;
        if (record.stop) return PlayResult::Finished;
        offset += size;
    }
    // Running out of records without an end record also counts as finished.
    return PlayResult::Finished;
}
