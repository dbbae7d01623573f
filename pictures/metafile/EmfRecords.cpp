/*
 * Plays the records of an enhanced metafile. A table maps each known record type to a smallest
 * size and a handler, and the shared record loop finds its way through the data with the rules in
 * EnhancedFormat. A handler takes its fields from r.in in the order the format stores them, then
 * changes the player's device context or calls one of its drawing methods. Bitmaps and long
 * strings that lie elsewhere in the record are reached by offset through r.bytes. State and
 * numbered objects live in the player, so a record's effect depends on the records before it.
 */
#include "pictures/metafile/EmfRecords.h"

#include <array>
#include <cmath>

#include "pictures/GdiNames.h"
#include "pictures/metafile/PixelRegion.h"
#include "pictures/metafile/RecordDib.h"
#include "pictures/metafile/RecordLoop.h"
#include "pictures/metafile/RecordNames.h"
#include "pictures/metafile/TextDecoding.h"

namespace {

using Record = MetafileRecord;

// The bytes at offset in the record; none when they do not lie inside it.
std::span<const std::uint8_t> bytesAt(std::span<const std::uint8_t> record, std::uint64_t offset,
                                      std::uint64_t size) {
    if (!liesWithin(record, offset, size)) return {};
    return record.subspan(offset, size);
}

// Record types, by the format's names.
enum EmrType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_SETTEXTJUSTIFICATION = 120,
    kMaxType = 122,
};

// x is read into a local first: the order in which constructor arguments are evaluated is not
// fixed, so two reads inside the call could swap the coordinates.
QPointF point32(LeReader& in) {
    const double x = in.s32();
    return QPointF(x, in.s32());
}

// --- poly shapes ---------------------------------------------------------------------------

template <bool Wide>
QPolygonF readPoly(Record& r) {
    // The stored bounds are not needed for drawing. The count follows them, then the points:
    // 32-bit coordinates when Wide, the short form otherwise. The reader is left just behind the
    // points, where polyDraw goes on reading.
    r.in.skip(16);  // bounds
    return readPoints(r.in, r.in.u32(), Wide);
}

// The player's method is a template argument, so one reader serves five shapes in both coordinate
// widths, and each instance is a plain function that fits the handler table. A record cut short
// draws nothing rather than part of a shape.
template <bool Wide, void (MetafilePlayer::*Draw)(const QPolygonF&)>
void polyShape(Record& r) {
    const QPolygonF points = readPoly<Wide>(r);
    if (!r.in.failed()) (r.player.*Draw)(points);
}

// The record holds the number of parts, the number of points, a point count for each part, and
// then the points of the parts one after another.
template <bool Wide, bool Polygons>
void polyPoly(Record& r) {
    r.in.skip(16);
    const std::uint32_t polys = r.in.u32();
    const std::uint32_t total = r.in.u32();
    // Each count takes 4 bytes, so a record with 40 bytes left can hold at most 10. Testing this
    // before the vector is made keeps a false number from asking for a huge allocation.
    if (polys > r.in.remaining() / 4) return r.malformed();
    std::vector<std::uint32_t> counts(polys);
    // Summed in 64 bits: two counts of 0x80000000 would come to 0 in 32 bits and pass the test
    // against total. A sum below total is accepted, and the points left over belong to no part.
    std::uint64_t sum = 0;
    for (auto& c : counts) sum += (c = r.in.u32());
    if (sum > total) return r.malformed();
    const QPolygonF all = readPoints(r.in, total, Wide);
    if (r.in.failed()) return;
    std::vector<QPolygonF> parts;
    qsizetype at = 0;
    // Cuts the joined points up again: counts 3 and 4 give points 0 to 2 and points 3 to 6.
    for (auto c : counts) {
        parts.push_back(all.mid(at, qsizetype(c)));
        at += qsizetype(c);
    }
    Polygons ? r.player.polyPolygon(parts) : r.player.polyPolyline(parts);
}

// Unlike the other point records, this one mixes moves, lines and curves, so it is played point by
// point through the player's own calls. These go on from the current position, which each step
// moves for the next.
template <bool Wide>
void polyDraw(Record& r) {
    const QPolygonF points = readPoly<Wide>(r);
    // One kind byte per point, stored after the last point and not beside it.
    const auto kinds = r.in.bytes(std::size_t(points.size()));
    if (r.in.failed()) return;
    MetafilePlayer& p = r.player;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const std::uint8_t k = kinds[std::size_t(i)];
        // The kind is the two bits PT_MOVETO sets; a curve point comes with two more.
        if ((k & PT_MOVETO) == PT_MOVETO) {
            p.moveTo(points[i]);
        } else if ((k & PT_MOVETO) == PT_BEZIERTO && i + 2 < points.size()) {
            p.polyBezierTo(QPolygonF({points[i], points[i + 1], points[i + 2]}));
            i += 2;
        } else {
            // Takes line points, and also a curve point with fewer than two points after it, which
            // cannot make a curve: the last point of a list is drawn as a line even when marked
            // PT_BEZIERTO.
            p.lineTo(points[i]);
        }
        if (k & PT_CLOSEFIGURE) p.closeFigure();
    }
}

// --- state ---------------------------------------------------------------------------------

void windowExt(Record& r) { r.player.dc().windowExt = point32(r.in); }
// The setters here write straight into the current device context, so a later saveDC copies their
// values and restoreDC can bring the old ones back. The fields are known to be present because the
// table's smallest size is tested first.
void windowOrg(Record& r) { r.player.dc().windowOrg = point32(r.in); }
void viewportExt(Record& r) { r.player.dc().viewportExt = point32(r.in); }
void viewportOrg(Record& r) { r.player.dc().viewportOrg = point32(r.in); }
void mapMode(Record& r) { r.player.dc().mapMode = int(r.in.u32()); }
void bkMode(Record& r) { r.player.dc().bkMode = int(r.in.u32()); }
// Goes through the setter, which ignores unknown modes; the neighbouring modes are stored as they
// come.
void stretchMode(Record& r) { r.player.dc().setStretchMode(r.in.u32()); }
void polyFillMode(Record& r) { r.player.dc().polyFillMode = int(r.in.u32()); }
void rop2(Record& r) { r.player.dc().rop2 = int(r.in.u32()); }
void textAlign(Record& r) { r.player.dc().textAlign = r.in.u32(); }
// The extra space comes first in the record, then the number of spaces it is spread over. A
// negative number becomes 0.
void textJustification(Record& r) {
    r.player.dc().breakExtra = r.in.s32();
    r.player.dc().breakCount = std::max(r.in.s32(), 0);
}
void textColor(Record& r) { r.player.dc().textColor = readColorRef(r.in); }
void bkColor(Record& r) { r.player.dc().bkColor = readColorRef(r.in); }
void arcDirection(Record& r) { r.player.dc().clockwiseArcs = r.in.u32() == AD_CLOCKWISE; }
void moveTo(Record& r) { r.player.moveTo(point32(r.in)); }
void lineTo(Record& r) { r.player.lineTo(point32(r.in)); }
void saveDC(Record& r) { r.player.saveDC(); }
void restoreDC(Record& r) { r.player.restoreDC(r.in.s32()); }
// The point is read in a statement of its own because it precedes the colour in the record, and
// arguments of one call may be evaluated in either order.
void setPixel(Record& r) {
    const QPointF at = point32(r.in);
    r.player.setPixel(at, readColorRef(r.in));
}

// Reads numerator and denominator across, then down. Declarators of one declaration are
// initialised from left to right, so the four reads keep the record's order. The template argument
// picks the window or the viewport.
template <void (MetafilePlayer::*Scale)(double, double, double, double)>
void scaleExt(Record& r) {
    const double xn = r.in.s32(), xd = r.in.s32(), yn = r.in.s32(), yd = r.in.s32();
    (r.player.*Scale)(xn, xd, yn, yd);
}

// The format and QTransform both multiply row vectors, with the offset in the third row, so the
// six numbers go over in the same order without transposing.
QTransform readXform(LeReader& in) {
    const double m11 = in.f32(), m12 = in.f32(), m21 = in.f32(), m22 = in.f32();
    const double dx = in.f32(), dy = in.f32();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// Floats from a record can be NaN, infinite or enormous. One such element would spread through
// each later product with the world transform and spoil the coordinates of what follows, so
// callers test the matrix before they use it.
bool usable(const QTransform& t) {
    const double v[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 1e12) return false;
    return true;
}

// An unusable matrix leaves the world transform as it was, and playing goes on.
void setWorldTransform(Record& r) {
    const QTransform t = readXform(r.in);
    if (usable(t)) r.player.dc().world = t;
}

void modifyWorldTransform(Record& r) {
    const QTransform t = readXform(r.in);
    const std::uint32_t mode = r.in.u32();
    if (!usable(t)) return;
    QTransform& world = r.player.dc().world;
    // The order of the product matters. With t doubling and world moving by 10, x = 5 becomes 20
    // under MWT_LEFTMULTIPLY (5 * 2 + 10) and 30 under MWT_RIGHTMULTIPLY ((5 + 10) * 2). An
    // unknown mode changes nothing.
    switch (mode) {
        case MWT_IDENTITY:
            world.reset();
            break;
        case MWT_LEFTMULTIPLY:
            world = t * world;
            break;  // the new transform applies first
        case MWT_RIGHTMULTIPLY:
            world = world * t;
            break;
        case MWT_SET:
            world = t;
            break;
        default:
            break;
    }
}

// --- objects -------------------------------------------------------------------------------

void selectObject(Record& r) { r.player.selectObject(r.in.u32()); }
void deleteObject(Record& r) { r.player.deleteObject(r.in.u32()); }

// The record names the slot its object goes into. Later select, delete and region records refer to
// the object by that number, so it is read before the description that follows it.
void createPen(Record& r) {
    const std::uint32_t index = r.in.u32();
    r.player.createObject(index, readPenObject(r.in, true));
}

// Reads the fixed fields to the end before acting on the brush style, because the dash lengths
// come directly after them. The bitmap of a pattern pen lies elsewhere in the record, at offBmi
// and offBits.
void extCreatePen(Record& r) {
    const std::uint32_t index = r.in.u32();
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Pen;
    o.pen.style = r.in.u32();
    o.pen.width = r.in.u32();
    const std::uint32_t brushStyle = r.in.u32();
    o.pen.color = readColorRef(r.in);
    const std::uint32_t hatch = r.in.u32();
    const std::uint32_t entries = r.in.u32();
    // A pen with a null brush has nothing to draw with. Just the style bits are replaced by
    // PS_NULL; the bits outside PS_STYLE_MASK stay.
    if (brushStyle == BS_NULL) o.pen.style = (o.pen.style & ~PS_STYLE_MASK) | PS_NULL;
    // The hatch lines take the pen's colour, since the record has a single colour for both.
    if (brushStyle == BS_HATCHED) {
        LogBrush brush;
        brush.style = BS_HATCHED;
        brush.color = o.pen.color;
        brush.hatch = hatch;
        o.pen.brush = brush;
    }
    // A pattern pen carries its bitmap in the record; one that cannot be read draws in the
    // pen's colour.
    if (brushStyle == BS_PATTERN || brushStyle == BS_DIBPATTERN || brushStyle == BS_DIBPATTERNPT) {
        LogBrush brush;
        brush.style = BS_DIBPATTERNPT;
        brush.color = o.pen.color;
        // The lambda below copies this view, not the bytes behind it, so the metafile's data must
        // still exist whenever the pattern is decoded. The budget is a parameter, so that decoding
        // is charged to the one handed over at that moment.
        const auto bytes = r.bytes;
        holdPattern(
            brush, claimedPixels(bytesAt(bytes, offBmi, cbBmi)),
            [=](PlayBudget& budget) {
                return decodeRecordDib(bytes, offBmi, cbBmi, offBits, cbBits, budget).image;
            },
            r.player.budget());
        if (!brush.pattern.isNull() || brush.largePattern) o.pen.brush = brush;
    }
    // More than 64 entries, or more than the record holds, give a pen without dash lengths. The
    // test against 64 comes first and keeps entries * 4 small enough not to overflow.
    if (entries <= 64 && entries * 4 <= r.in.remaining())
        for (std::uint32_t i = 0; i < entries; ++i) o.pen.dashes.push_back(r.in.u32());
    r.player.createObject(index, std::move(o));
}

void createBrush(Record& r) {
    const std::uint32_t index = r.in.u32();
    r.player.createObject(index, readBrushObject(r.in, true));
}

// Serves both pattern brush records, which have the same layout. They differ in the monochrome
// mark on the brush and in the conversion to two colours.
template <bool Monochrome>
void createPatternBrush(Record& r) {
    const std::uint32_t index = r.in.u32();
    r.in.u32();  // usage
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = BS_DIBPATTERNPT;
    o.brush.monochrome = Monochrome;
    // The colour the brush carries beside its pattern; the record itself has none to give.
    o.brush.color = Qt::gray;
    const auto bytes = r.bytes;
    const auto decode = [=](PlayBudget& budget) {
        const QImage pattern = decodeRecordDib(bytes, offBmi, cbBmi, offBits, cbBits, budget).image;
        // The null test comes before the conversion, so a bitmap that could not be decoded stays
        // null. Otherwise the image is reduced to two indexes, 0 for black and 1 for white.
        if (!Monochrome || pattern.isNull()) return pattern;
        return pattern.convertToFormat(QImage::Format_Indexed8,
                                       {QColor(Qt::black).rgb(), QColor(Qt::white).rgb()});
    };
    holdPattern(o.brush, claimedPixels(bytesAt(bytes, offBmi, cbBmi)), decode, r.player.budget());
    r.player.createObject(index, std::move(o));
}

// The fixed part of the font is read first and the face name follows it. The table's smallest size
// of 40 ends before the name, so a record may hold less than the full 64 bytes of it, or none.
void createFont(Record& r) {
    const std::uint32_t index = r.in.u32();
    GdiObject o = readFontObject(r.in, true);
    LogFont& f = o.font;
    const auto face = r.in.bytes(std::min<std::size_t>(64, r.in.remaining()));
    f.face = decodeText16(face);
    // The name sits in a field of fixed length, 32 UTF-16 units, and ends at the first zero unit.
    // "Arial" with zeros behind it is cut to 5 characters; a name that fills the field has no zero
    // and keeps its whole length.
    f.face.truncate(f.face.indexOf(QChar(0)) < 0 ? f.face.size() : f.face.indexOf(QChar(0)));
    r.player.createObject(index, std::move(o));
}

// The colours are not read. The object still takes its slot, so that records which select or
// delete this number find a palette there.
void createPalette(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Palette;
    r.player.createObject(r.in.u32(), std::move(o));
}

// --- shapes --------------------------------------------------------------------------------

void rectangle(Record& r) { r.player.rectangle(readRect32(r.in)); }
void ellipse(Record& r) { r.player.ellipse(readRect32(r.in)); }
void roundRect(Record& r) {
    const QRectF box = readRect32(r.in);
    const double w = r.in.s32(), h = r.in.s32();
    r.player.roundRect(box, QSizeF(w, h));
}
// The four arc records share one layout: the box of the ellipse, then the points that set where
// the arc starts and ends. Kind says how the curve is closed or joined to the current position.
template <MetafilePlayer::ArcKind Kind>
void arc(Record& r) {
    const QRectF box = readRect32(r.in);
    const QPointF start = point32(r.in), end = point32(r.in);
    if (!r.in.failed()) r.player.arc(box, start, end, Kind);
}
void angleArc(Record& r) {
    const QPointF c = point32(r.in);
    const double radius = r.in.u32();
    const double start = r.in.f32(), sweep = r.in.f32();
    // An angle that is NaN or infinite has no place on the circle, so such a record is left out.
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
void intersectClipRect(Record& r) { r.player.intersectClipRect(readRect32(r.in)); }
void excludeClipRect(Record& r) { r.player.excludeClipRect(readRect32(r.in)); }
void offsetClip(Record& r) { r.player.offsetClip(point32(r.in)); }

// The region's data, when present, follows the mode at once, without the bounds that the other
// region records begin with.
void extSelectClipRgn(Record& r) {
    const std::uint32_t size = r.in.u32();
    const int mode = int(r.in.u32());
    // A size of 0 means that the record carries no region, which is not the same as an empty one:
    // nullopt goes to the player here, while a region without rectangles is passed on as an empty
    // path.
    if (size == 0) return r.player.selectClipRegion(std::nullopt, mode);
    const std::vector<QRectF> rects = readEnhancedRegion(r.in, size, r.player.budget());
    if (!r.in.failed()) r.player.selectClipRegion(r.player.recordRegion(rects), mode);
}

// The region of a region record, after its bounds (and any fields of its own).
std::optional<QPainterPath> recordRegion(Record& r, std::uint32_t size) {
    // A failed read gives nullopt and the callers draw nothing. An empty region is still a value,
    // which is also what a spent budget leads to.
    const std::vector<QRectF> rects = readEnhancedRegion(r.in, size, r.player.budget());
    if (r.in.failed()) return std::nullopt;
    return r.player.recordRegion(rects);
}

// Null when the slot holds nothing or another kind of object, so that a pen's number in a region
// record paints nothing. The pointer leads into the player's object and is used at once, before
// another record can replace it.
const LogBrush* brushAt(Record& r, std::uint32_t index) {
    const GdiObject* o = r.player.object(index);
    return o && o->kind == GdiObject::Brush ? &o->brush : nullptr;
}

// The brush comes from the record's own number, not from the device context; the selected brush
// stays as it is. The region is read even when the brush turns out to be missing.
void fillRgn(Record& r) {
    r.in.skip(16);
    const std::uint32_t size = r.in.u32(), brushIndex = r.in.u32();
    const auto region = recordRegion(r, size);
    if (!region) return;
    if (const LogBrush* brush = brushAt(r, brushIndex)) r.player.fillRegion(*region, *brush);
}

// Width and height of the frame stand between the brush number and the region data, so they must
// be read before recordRegion is called.
void frameRgn(Record& r) {
    r.in.skip(16);
    const std::uint32_t size = r.in.u32(), brushIndex = r.in.u32();
    const double w = r.in.s32(), h = r.in.s32();
    const auto region = recordRegion(r, size);
    if (!region) return;
    if (const LogBrush* brush = brushAt(r, brushIndex))
        r.player.frameRegion(*region, *brush, QSizeF(w, h));
}

void invertRgn(Record& r) {
    r.in.skip(16);
    if (const auto region = recordRegion(r, r.in.u32())) r.player.invertRegion(*region);
}

// Has no brush number, so it paints with the brush selected at this point of the playback.
void paintRgn(Record& r) {
    r.in.skip(16);
    if (const auto region = recordRegion(r, r.in.u32()))
        r.player.fillRegion(*region, r.player.dc().brush);
}

// --- text ----------------------------------------------------------------------------------

// The record's string: glyph indices of the selected font, or text in the font's character set.
QString recordText(std::span<const std::uint8_t> raw, bool wide, const LogFont& font,
                   MetafilePlayer::TextOptions& options) {
    // Glyph numbers go into options and the returned text stays empty. They are two bytes each in
    // the wide form and one in the narrow. Running until too few bytes remain avoids a read past
    // the end.
    if (options.flags & ETO_GLYPH_INDEX) {
        LeReader in(raw);
        while (in.remaining() >= (wide ? 2u : 1u))
            options.glyphs.push_back(wide ? in.u16() : in.u8());
        return {};
    }
    return wide ? decodeText16(raw, font) : decodeText8(raw, font, &options.dxPerUnit);
}

// The fixed fields come in sequence, but the string and its spacing array are found by offsets
// from the start of the record, and so are taken from r.bytes.
template <bool Wide>
void extTextOut(Record& r) {
    r.in.skip(16);  // bounds
    const std::uint32_t graphicsMode = r.in.u32();
    r.in.skip(8);  // scales
    const QPointF reference = point32(r.in);
    const std::uint32_t chars = r.in.u32();
    const std::uint32_t offString = r.in.u32();
    MetafilePlayer::TextOptions options;
    options.upright = graphicsMode == GM_COMPATIBLE;
    options.flags = r.in.u32();
    const QRectF box = readRect32(r.in);
    const std::uint32_t offDx = r.in.u32();
    if (r.in.failed()) return;
    // The rectangle is stored in each of these records but has a meaning just for an opaque
    // background or for clipping; otherwise options.box stays unset.
    if (options.flags & (ETO_OPAQUE | ETO_CLIPPED)) options.box = box;
    const bool wide = Wide;
    // Computed in 64 bits, since doubling a 32-bit count could wrap to a small number and pass the
    // test below.
    const std::uint64_t textBytes = std::uint64_t(chars) * (wide ? 2 : 1);
    if (!liesWithin(r.bytes, offString, textBytes)) return r.malformed();
    const QString text =
        recordText(r.bytes.subspan(offString, textBytes), wide, r.player.dc().font, options);
    // With ETO_PDY each character has two distances, across and down: 5 characters take 10 values,
    // or 40 bytes.
    const std::uint64_t dxCount = std::uint64_t(chars) * ((options.flags & ETO_PDY) ? 2 : 1);
    // A missing or misplaced array is no reason to drop the text: dx stays empty and the string is
    // drawn without it. offDx is compared with the size first, so the subtraction cannot go below
    // zero.
    if (offDx != 0 && offDx <= r.bytes.size() && dxCount * 4 <= r.bytes.size() - offDx) {
        LeReader dx(r.bytes.subspan(offDx, dxCount * 4));
        for (std::uint64_t i = 0; i < dxCount; ++i) options.dx.push_back(dx.s32());
    }
    r.player.textOut(reference, text, options);
}

// The compact text record: no offsets and no spacing array, the characters follow the fields
// directly. Flags decide whether a rectangle comes before them and whether they take one byte or
// two.
void smallTextOut(Record& r) {
    const QPointF reference = point32(r.in);
    const std::uint32_t chars = r.in.u32();
    MetafilePlayer::TextOptions options;
    options.flags = r.in.u32();
    options.upright = r.in.u32() == GM_COMPATIBLE;
    r.in.skip(8);  // scales
    // The rectangle must be read when it is present, whether or not it is used, or its 16 bytes
    // would be taken for characters.
    if (!(options.flags & ETO_NO_RECT)) options.box = readRect32(r.in);
    const bool narrow = options.flags & ETO_SMALL_CHARS;
    const auto raw = r.in.bytes(std::size_t(chars) * (narrow ? 1 : 2));
    if (r.in.failed()) return;
    // ETO_NO_RECT and ETO_SMALL_CHARS describe the layout of this record and have done their work
    // by now; the flags that matter for drawing are passed on.
    options.flags &= ETO_OPAQUE | ETO_CLIPPED | ETO_GLYPH_INDEX;
    r.player.textOut(reference, recordText(raw, !narrow, r.player.dc().font, options), options);
}

// --- bitmaps -------------------------------------------------------------------------------

// Stretched: the source has a size of its own. Plain: alpha blending and transparent blits
// draw their source as it is. The source rectangle is in the source's logical units, which its
// own transform takes to the bitmap's pixels; one that maps it to nothing is taken as none.
template <bool Stretched, bool Plain>
void bitBlt(Record& r) {
    r.in.skip(16);
    const double x = r.in.s32(), y = r.in.s32(), w = r.in.s32(), h = r.in.s32();
    // In alpha blending and transparent blits this field holds something other than a raster
    // operation, so drawBitmap is given SRCCOPY in its place when Plain is set.
    const std::uint32_t rop = r.in.u32();
    const double xSrc = r.in.s32(), ySrc = r.in.s32();
    QTransform toSource = readXform(r.in);
    if (!usable(toSource) || !toSource.isInvertible()) toSource.reset();
    r.in.skip(4 + 4);  // background colour, usage
    const std::uint32_t offBmi = r.in.u32(), cbBmi = r.in.u32();
    const std::uint32_t offBits = r.in.u32(), cbBits = r.in.u32();
    // A plain blit has no source size in its record and copies at the size of the target. The
    // stretched forms add theirs behind the bitmap's offsets, which is why it is read last.
    double wSrc = w, hSrc = h;
    if (Stretched) {
        wSrc = r.in.s32();
        hSrc = r.in.s32();
    }
    if (r.in.failed()) return;
    const QRectF target(x, y, w, h);
    // Without a bitmap the raster operation works on the target with the brush alone, as when a
    // rectangle is filled or inverted.
    if (cbBmi == 0) return r.player.patBlt(target, rop);
    const RecordBitmap bitmap =
        decodeRecordDib(r.bytes, offBmi, cbBmi, offBits, cbBits, r.player.budget());
    r.bitmapDecoded(bitmap.failure);
    r.player.drawBitmap(bitmap.image, toSource.mapRect(QRectF(xSrc, ySrc, wSrc, hSrc)), target,
                        Plain ? SRCCOPY : rop);
}

// What StretchDIBits and SetDIBitsToDevice both give after their bounds: the destination's
// origin, the source rectangle, and where the bitmap's header and bits lie in the record.
struct DibBlit {
    double x, y, xSrc, ySrc, wSrc, hSrc;
    std::uint32_t offBmi, cbBmi, offBits, cbBits;
};

// Filled by one statement per field, because the order of the reads is the order in the record.
// Failure is not tested here: the callers do so once they have read the rest of their own fields.
DibBlit readDibBlit(LeReader& in) {
    in.skip(16);
    DibBlit b;
    b.x = in.s32();
    b.y = in.s32();
    b.xSrc = in.s32();
    b.ySrc = in.s32();
    b.wSrc = in.s32();
    b.hSrc = in.s32();
    b.offBmi = in.u32();
    b.cbBmi = in.u32();
    b.offBits = in.u32();
    b.cbBits = in.u32();
    return b;
}

// The source rectangle of a bottom-up bitmap counts its y from the bottom row; the decoded
// image is top-down.
void drawDibBlit(Record& r, const DibBlit& b, double w, double h, std::uint32_t rop) {
    const RecordBitmap bitmap =
        decodeRecordDib(r.bytes, b.offBmi, b.cbBmi, b.offBits, b.cbBits, r.player.budget());
    // Passed on before the test for a null image, so that a bitmap which cannot be drawn still has
    // its failure noted.
    r.bitmapDecoded(bitmap.failure);
    const QImage& image = bitmap.image;
    if (image.isNull()) return;
    // For an image 100 rows high, ySrc 10 and hSrc 30, a bottom-up bitmap gives 100 - 10 - 30 =
    // 60: rows 60 to 89 from the top are rows 10 to 39 from the bottom.
    const double top = bitmap.topDown ? b.ySrc : image.height() - b.ySrc - b.hSrc;
    r.player.drawBitmap(image, QRectF(b.xSrc, top, b.wSrc, b.hSrc), QRectF(b.x, b.y, w, h), rop);
}

// The destination's size comes last in this record, behind the raster operation, and so is not
// part of DibBlit.
void stretchDIBits(Record& r) {
    const DibBlit blit = readDibBlit(r.in);
    r.in.u32();  // usage
    const std::uint32_t rop = r.in.u32();
    const double w = r.in.s32(), h = r.in.s32();
    if (r.in.failed()) return;
    drawDibBlit(r, blit, w, h, rop);
}

void setDIBitsToDevice(Record& r) {
    const DibBlit blit = readDibBlit(r.in);
    if (r.in.failed()) return;
    // The record has no destination size: the source's width and height serve for both rectangles,
    // and the bitmap is copied without a raster operation to choose.
    drawDibBlit(r, blit, blit.wSrc, blit.hSrc, SRCCOPY);
}

// The vertices come first, 16 bytes each, then the shapes as numbers into that list: three for a
// triangle, two opposite corners for a rectangle. Vertices can be shared between shapes.
void gradientFill(Record& r) {
    r.in.skip(16);
    const std::uint32_t vertices = r.in.u32(), shapes = r.in.u32(), mode = r.in.u32();
    // Tested by division before the vector is made: 160 bytes left allow 10 vertices, and a larger
    // count is malformed.
    if (vertices > r.in.remaining() / 16) return r.malformed();
    struct Vertex {
        QPointF p;
        QColor c;
    };
    std::vector<Vertex> v(vertices);
    for (auto& e : v) {
        e.p = point32(r.in);
        // Colour parts have 16 bits each and are kept at that depth. The fourth value, alpha, is
        // read just to reach the next vertex.
        const std::uint16_t red = r.in.u16(), green = r.in.u16(), blue = r.in.u16();
        r.in.u16();
        e.c = QColor::fromRgba64(red, green, blue);
    }
    const std::uint32_t each = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    // A triangle takes 12 bytes and a rectangle 8, so the loop below stays within the record.
    if (shapes > r.in.remaining() / (4 * each)) return r.malformed();
    for (std::uint32_t s = 0; s < shapes; ++s) {
        std::uint32_t idx[3] = {0, 0, 0};
        for (std::uint32_t k = 0; k < each; ++k) idx[k] = r.in.u32();
        // Rectangles leave idx[2] at 0, which passes whenever there is a vertex at all. A shape
        // that names a vertex outside the list is left out and the others are still drawn.
        if (idx[0] >= vertices || idx[1] >= vertices || idx[2] >= vertices) continue;
        if (mode == GRADIENT_FILL_TRIANGLE) {
            r.player.gradientTriangle(QPolygonF({v[idx[0]].p, v[idx[1]].p, v[idx[2]].p}),
                                      {v[idx[0]].c, v[idx[1]].c, v[idx[2]].c});
        } else {
            r.player.gradientRect(QRectF(v[idx[0]].p, v[idx[1]].p), v[idx[0]].c, v[idx[1]].c,
                                  mode == GRADIENT_FILL_RECT_V);
        }
    }
}

void endOfFile(Record& r) { r.endDrawing(); }
// For known types that draw nothing here. With a row in the table their size is still tested,
// which would not happen if they were left out.
void ignore(Record&) {}

// Every record type played, with the smallest size of its fixed fields (header included),
// checked before its handler runs, so that handlers only check what a record sizes for itself.
struct RecordKind {
    EmrType type;
    std::uint32_t minimumSize;
    RecordHandler handler;
};

using P = MetafilePlayer;
using Arc = MetafilePlayer::ArcKind;
// To play a new type, add its number to EmrType, not above kMaxType, and a row here. The smallest
// size counts the 8 bytes of type and size too: a line has a point of 8 bytes after them, hence
// 16.
constexpr RecordKind kRecordKinds[] = {
    {EMR_HEADER, 8, ignore},
    {EMR_POLYBEZIER, 28, polyShape<true, &P::polyBezier>},
    {EMR_POLYGON, 28, polyShape<true, &P::polygon>},
    {EMR_POLYLINE, 28, polyShape<true, &P::polyline>},
    {EMR_POLYBEZIERTO, 28, polyShape<true, &P::polyBezierTo>},
    {EMR_POLYLINETO, 28, polyShape<true, &P::polylineTo>},
    {EMR_POLYPOLYLINE, 32, polyPoly<true, false>},
    {EMR_POLYPOLYGON, 32, polyPoly<true, true>},
    {EMR_SETWINDOWEXTEX, 16, windowExt},
    {EMR_SETWINDOWORGEX, 16, windowOrg},
    {EMR_SETVIEWPORTEXTEX, 16, viewportExt},
    {EMR_SETVIEWPORTORGEX, 16, viewportOrg},
    {EMR_SETBRUSHORGEX, 16, ignore},
    {EMR_EOF, 8, endOfFile},
    {EMR_SETPIXELV, 20, setPixel},
    {EMR_SETMAPMODE, 12, mapMode},
    {EMR_SETBKMODE, 12, bkMode},
    {EMR_SETPOLYFILLMODE, 12, polyFillMode},
    {EMR_SETROP2, 12, rop2},
    {EMR_SETSTRETCHBLTMODE, 12, stretchMode},
    {EMR_SETTEXTALIGN, 12, textAlign},
    {EMR_SETTEXTJUSTIFICATION, 16, textJustification},
    {EMR_SETTEXTCOLOR, 12, textColor},
    {EMR_SETBKCOLOR, 12, bkColor},
    {EMR_OFFSETCLIPRGN, 16, offsetClip},
    {EMR_MOVETOEX, 16, moveTo},
    {EMR_EXCLUDECLIPRECT, 24, excludeClipRect},
    {EMR_INTERSECTCLIPRECT, 24, intersectClipRect},
    {EMR_SCALEVIEWPORTEXTEX, 24, scaleExt<&P::scaleViewportExt>},
    {EMR_SCALEWINDOWEXTEX, 24, scaleExt<&P::scaleWindowExt>},
    {EMR_SAVEDC, 8, saveDC},
    {EMR_RESTOREDC, 12, restoreDC},
    {EMR_SETWORLDTRANSFORM, 32, setWorldTransform},
    {EMR_MODIFYWORLDTRANSFORM, 36, modifyWorldTransform},
    {EMR_SELECTOBJECT, 12, selectObject},
    {EMR_CREATEPEN, 28, createPen},
    {EMR_CREATEBRUSHINDIRECT, 24, createBrush},
    {EMR_DELETEOBJECT, 12, deleteObject},
    {EMR_ANGLEARC, 28, angleArc},
    {EMR_ELLIPSE, 24, ellipse},
    {EMR_RECTANGLE, 24, rectangle},
    {EMR_ROUNDRECT, 32, roundRect},
    {EMR_ARC, 40, arc<Arc::Arc>},
    {EMR_CHORD, 40, arc<Arc::Chord>},
    {EMR_PIE, 40, arc<Arc::Pie>},
    {EMR_CREATEPALETTE, 12, createPalette},
    {EMR_LINETO, 16, lineTo},
    {EMR_ARCTO, 40, arc<Arc::ArcTo>},
    {EMR_POLYDRAW, 28, polyDraw<true>},
    {EMR_SETARCDIRECTION, 12, arcDirection},
    {EMR_BEGINPATH, 8, beginPath},
    {EMR_ENDPATH, 8, endPath},
    {EMR_CLOSEFIGURE, 8, closeFigure},
    {EMR_FILLPATH, 8, fillPath},
    {EMR_STROKEANDFILLPATH, 8, strokeAndFillPath},
    {EMR_STROKEPATH, 8, strokePath},
    {EMR_SELECTCLIPPATH, 12, selectClipPath},
    {EMR_ABORTPATH, 8, abortPath},
    {EMR_FILLRGN, 32, fillRgn},
    {EMR_FRAMERGN, 40, frameRgn},
    {EMR_INVERTRGN, 28, invertRgn},
    {EMR_PAINTRGN, 28, paintRgn},
    {EMR_EXTSELECTCLIPRGN, 16, extSelectClipRgn},
    {EMR_BITBLT, 100, bitBlt<false, false>},
    {EMR_STRETCHBLT, 108, bitBlt<true, false>},
    {EMR_SETDIBITSTODEVICE, 76, setDIBitsToDevice},
    {EMR_STRETCHDIBITS, 80, stretchDIBits},
    {EMR_EXTCREATEFONTINDIRECTW, 40, createFont},
    {EMR_EXTTEXTOUTA, 76, extTextOut<false>},
    {EMR_EXTTEXTOUTW, 76, extTextOut<true>},
    {EMR_POLYBEZIER16, 28, polyShape<false, &P::polyBezier>},
    {EMR_POLYGON16, 28, polyShape<false, &P::polygon>},
    {EMR_POLYLINE16, 28, polyShape<false, &P::polyline>},
    {EMR_POLYBEZIERTO16, 28, polyShape<false, &P::polyBezierTo>},
    {EMR_POLYLINETO16, 28, polyShape<false, &P::polylineTo>},
    {EMR_POLYPOLYLINE16, 32, polyPoly<false, false>},
    {EMR_POLYPOLYGON16, 32, polyPoly<false, true>},
    {EMR_POLYDRAW16, 28, polyDraw<false>},
    {EMR_CREATEMONOBRUSH, 32, createPatternBrush<true>},
    {EMR_CREATEDIBPATTERNBRUSHPT, 32, createPatternBrush<false>},
    {EMR_EXTCREATEPEN, 52, extCreatePen},
    {EMR_SMALLTEXTOUT, 36, smallTextOut},
    {EMR_ALPHABLEND, 108, bitBlt<true, true>},
    {EMR_TRANSPARENTBLT, 108, bitBlt<true, true>},
    {EMR_GRADIENTFILL, 36, gradientFill},
};

// The row of a type, or null for a type that is skipped.
const RecordKind* kindOf(std::uint32_t type) {
    // Built from the rows on the first call and kept, so that finding a type is a single array
    // access however many rows there are. Types without a row keep the null they start with.
    static const std::array<const RecordKind*, kMaxType + 1> table = [] {
        std::array<const RecordKind*, kMaxType + 1> t{};
        for (const RecordKind& kind : kRecordKinds) t[kind.type] = &kind;
        return t;
    }();
    return type <= kMaxType ? table[type] : nullptr;
}

// Records of a type and a size, the first of them the header; the end-of-file record is a
// record like the others, whose handler ends the drawing.
struct EnhancedFormat {
    using Header = RecordHeader<std::uint32_t>;
    static constexpr std::size_t kHeaderSize = 8;
    static Header readHeader(LeReader& in) {
        const std::uint32_t type = in.u32();
        return {type, in.u32()};
    }
    // The leading :: is needed: inside the struct the plain name would mean this function itself
    // and call it without end.
    static const RecordKind* kindOf(std::uint32_t type) { return ::kindOf(type); }
    static bool endsRecords(std::uint32_t) { return false; }
    // A size below 8 would not even cover the type and the size, and a size of 0 would keep the
    // reader on the same record. A type without a row needs no more than that; a known one must
    // hold its fixed fields, so a line record of 12 bytes is refused.
    static bool wellFormed(const Header& header, const RecordKind* kind, bool first) {
        return header.size >= kHeaderSize && (!first || header.type == EMR_HEADER) &&
               (!kind || header.size >= kind->minimumSize);
    }
    static std::string_view name(std::uint32_t type) { return enhancedRecordName(type); }
};

}  // namespace

// Reads a region as a list of rectangles. The reader must stand at the start of the region's
// header, and size is what the record states for header and rectangles together. On failure the
// reader is marked as failed and the list is empty or incomplete, so callers test the reader
// before using it.
std::vector<QRectF> readEnhancedRegion(LeReader& in, std::uint64_t size, PlayBudget& budget) {
    // RGNDATAHEADER: size 32, type 1, rectangle count, buffer size, bounds; then the rectangles.
    const std::size_t start = in.offset();
    const std::uint32_t headerSize = in.u32();
    in.u32();
    const std::uint32_t count = in.u32();
    in.u32();
    in.skip(16);
    std::vector<QRectF> rects;
    // A rectangle takes 16 bytes: size 64 leaves room for (64 - 32) / 16 = 2. The min keeps a size
    // below 32 from wrapping around in the subtraction; it then allows none.
    if (in.failed() || headerSize < 32 || count > (size - std::min<std::uint64_t>(size, 32)) / 16) {
        in.fail();
        return rects;
    }
    // Out of budget: the region is empty, and playback ends at the next record.
    if (!budget.charge(std::int64_t(count) * PlayBudget::kRegionRect)) return rects;
    // The header states its own length, so one longer than 32 bytes is stepped over as a whole.
    // The seek counts from where the region began, not from the start of the record.
    in.seek(start + headerSize);
    rects.reserve(count);
    // Stops at the first failed read, since size is the record's own claim and may exceed what is
    // there. Corners stored in reverse order are swapped to give positive widths and heights.
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i)
        rects.push_back(readRect32(in).normalized());
    return rects;
}

// Playing starts at recordsBegin, where the first record has to be the header.
PlayResult playEnhancedRecords(const MetafileData& data, MetafilePlayer& player,
                               RecordObserver* observer) {
    return playRecords<EnhancedFormat>(data, data.recordsBegin, player, observer);
}
