/*
 * Plays the records of a 16-bit Windows metafile by turning each known record into calls on a
 * MetafilePlayer. The shared record loop takes its rules from WindowsFormat: how a header is read,
 * which function ends the records, and how long a record must be before its handler runs. A
 * handler then reads its fields through the record's reader in stored order, so the order of the
 * reads is the file layout itself. Drawing state lives in the player's device context, and created
 * objects go into the player's slots, which later records name by index. Bitmaps and patterns are
 * taken from the record's bytes at the point the reader has reached, so the fixed fields must be
 * read first.
 */
#include "pictures/metafile/WmfRecords.h"

#include <unordered_map>

#include "pictures/GdiNames.h"
#include "pictures/metafile/PixelRegion.h"
#include "pictures/metafile/RecordDib.h"
#include "pictures/metafile/RecordLoop.h"
#include "pictures/metafile/RecordNames.h"
#include "pictures/metafile/TextDecoding.h"

namespace {

using Record = MetafileRecord;

// Record functions, by the format's names. The high byte is the number of parameter words of
// the record's usual form.
enum MetaFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// Most records store their coordinates last to first: y before x, bottom before top.
QPointF pointYX(LeReader& in) {
    // The y is read in a statement of its own because C++ leaves the order of function arguments
    // open: two reads inside the QPointF call could swap the coordinates.
    const double y = in.s16();
    return QPointF(in.s16(), y);
}

// Declarators in one declaration are initialised left to right, so these reads follow the stored
// order. The rectangle is not normalised here, so reversed corners give a negative width or
// height.
QRectF rectBRTL(LeReader& in) {
    const double b = in.s16(), r = in.s16(), t = in.s16(), l = in.s16();
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// The box of a rectangle, ellipse or arc. Windows metafiles draw in the system's compatible
// mode, which leaves out the right and bottom edges: the box ends one unit short of them.
QRectF shapeBox(LeReader& in) {
    // Normalising comes first so that the unit is taken from the true right and bottom, even if
    // the corners are stored reversed. Corners (0,0) and (100,50) give a box ending at (99,49). A
    // side of zero length is left alone, as shortening it would make it negative.
    const QRectF box = rectBRTL(in).normalized();
    return box.adjusted(0, 0, box.width() > 0 ? -1 : 0, box.height() > 0 ? -1 : 0);
}

// --- state ---------------------------------------------------------------------------------

void bkColor(Record& r) { r.player.dc().bkColor = readColorRef(r.in); }
void textColor(Record& r) { r.player.dc().textColor = readColorRef(r.in); }
void bkMode(Record& r) { r.player.dc().bkMode = r.in.u16(); }
// The mode is stored as read, without a range check, so code that uses it has to cope with values
// outside the known ones.
void rop2(Record& r) { r.player.dc().rop2 = r.in.u16(); }
void polyFillMode(Record& r) { r.player.dc().polyFillMode = r.in.u16(); }
void stretchMode(Record& r) { r.player.dc().setStretchMode(r.in.u16()); }
void textAlign(Record& r) { r.player.dc().textAlign = r.in.u16(); }
void textCharExtra(Record& r) { r.player.dc().textCharExtra = r.in.s16(); }
// The extra is signed, as the system takes it: a negative one draws the line tighter.
void textJustification(Record& r) {
    r.player.dc().breakCount = r.in.u16();
    r.player.dc().breakExtra = r.in.s16();
}
void windowOrg(Record& r) { r.player.dc().windowOrg = pointYX(r.in); }
void windowExt(Record& r) { r.player.dc().windowExt = pointYX(r.in); }
void offsetWindowOrg(Record& r) { r.player.dc().windowOrg += pointYX(r.in); }
void scaleWindowExt(Record& r) {
    // The words are stored y before x and divisor before multiplier, exactly the reverse of the
    // order the player takes them in. A zero divisor is passed on as it is.
    const double yd = r.in.s16(), yn = r.in.s16(), xd = r.in.s16(), xn = r.in.s16();
    r.player.scaleWindowExt(xn, xd, yn, yd);
}
void moveTo(Record& r) { r.player.moveTo(pointYX(r.in)); }
void lineTo(Record& r) { r.player.lineTo(pointYX(r.in)); }
void saveDC(Record& r) { r.player.saveDC(); }
// The number is read as signed because RestoreDC counts a negative one back from the current
// state, while a positive one names a particular saved level.
void restoreDC(Record& r) { r.player.restoreDC(r.in.s16()); }
void setPixel(Record& r) {
    // The colour precedes the point in the record, so it has to be read before pointYX runs.
    const QColor c = readColorRef(r.in);
    r.player.setPixel(pointYX(r.in), c);
}

// --- shapes --------------------------------------------------------------------------------

template <void (MetafilePlayer::*Draw)(const QPolygonF&)>
void poly(Record& r) {
    // The count is converted to unsigned, so a stored -1 asks for 65535 points. The reader's
    // failure check below then keeps an outline cut short by the record's end from being drawn.
    const QPolygonF points = readPoints(r.in, std::uint16_t(r.in.s16()), false);
    if (!r.in.failed()) (r.player.*Draw)(points);
}

void polyPolygon(Record& r) {
    const std::uint16_t count = r.in.u16();
    // Each polygon needs at least its two-byte count, so 10 remaining bytes allow no more than 5
    // polygons. Testing this before the vector is sized ties the allocation to the data present.
    if (count > r.in.remaining() / 2) return r.malformed();
    std::vector<std::uint16_t> counts(count);
    // All the counts are stored together ahead of the first point, so they must be collected
    // before any polygon can be read.
    for (auto& c : counts) c = r.in.u16();
    std::vector<QPolygonF> polygons;
    for (auto c : counts) {
        polygons.push_back(readPoints(r.in, c, false));
        // One polygon that runs past the data drops the whole record, including the polygons
        // already read, because drawing happens in a single call after the loop.
        if (r.in.failed()) return;
    }
    r.player.polyPolygon(polygons);
}

void rectangle(Record& r) { r.player.rectangle(shapeBox(r.in)); }
void ellipse(Record& r) { r.player.ellipse(shapeBox(r.in)); }
void roundRect(Record& r) {
    // The corner size comes ahead of the box, height first. It is passed on as stored, without the
    // one-unit reduction that shapeBox applies to the box.
    const double h = r.in.s16(), w = r.in.s16();
    r.player.roundRect(shapeBox(r.in), QSizeF(w, h));
}
template <MetafilePlayer::ArcKind Kind>
void arc(Record& r) {
    // The end point is stored before the start point, and both before the box. Swapping these
    // reads would draw the complementary part of the ellipse.
    const QPointF end = pointYX(r.in), start = pointYX(r.in);
    const QRectF box = shapeBox(r.in);
    if (!r.in.failed()) r.player.arc(box, start, end, Kind);
}

// --- objects -------------------------------------------------------------------------------

void selectObject(Record& r) { r.player.selectObject(r.in.u16()); }
void deleteObject(Record& r) { r.player.deleteObject(r.in.u16()); }

void selectClipRegion(Record& r) {
    // An empty slot or an object of another kind is not treated as an error: it passes no region
    // with RGN_COPY, which in the system's terms removes the clip.
    const GdiObject* o = r.player.object(r.in.u16());
    if (o && o->kind == GdiObject::Region)
        r.player.selectClipRegion(r.player.objectRegion(*o), RGN_COPY);
    else
        r.player.selectClipRegion(std::nullopt, RGN_COPY);
}

void createPen(Record& r) {
    GdiObject o = readPenObject(r.in, false);
    // Create records carry no slot number; the player picks the slot, and later records refer to
    // it by index. Whether a create record yields an object therefore affects which object later
    // indexes mean.
    if (!r.in.failed()) r.player.createObjectInFreeSlot(std::move(o));
}

void createBrush(Record& r) { r.player.createObjectInFreeSlot(readBrushObject(r.in, false)); }

// The old form's bitmap is device-dependent: its brush draws grey.
template <bool Packed>
void createPatternBrush(Record& r) {
    // The brush starts as plain grey and is created whatever happens to its bitmap, so a pattern
    // that can't be read still takes its slot and later indexes stay in step.
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = BS_DIBPATTERNPT;
    o.brush.color = Qt::gray;
    if (Packed) {
        // Producers write a packed bitmap whatever the style says; a two-colour one of the
        // plain pattern style draws in the text and background colours.
        const std::uint16_t style = r.in.u16();
        r.in.u16();  // colour usage
        if (!r.in.failed()) {
            // This is a view that starts after the two words just read. The lambda below copies
            // the view and not the bytes, so the record's data must stay alive for as long as the
            // decoder may be called.
            const auto dib = r.bytes.subspan(r.in.offset());
            holdPattern(
                o.brush, claimedPixels(dib),
                [dib](PlayBudget& budget) { return decodePackedDib(dib, budget).image; },
                r.player.budget());
            // (A large pattern's colours are known where it is used, which asks again.)
            o.brush.monochrome =
                style == BS_PATTERN && (o.brush.largePattern || o.brush.pattern.colorCount() == 2);
        }
    }
    r.player.createObjectInFreeSlot(std::move(o));
}

void createFont(Record& r) {
    GdiObject o = readFontObject(r.in, false);
    LogFont& f = o.font;
    if (r.in.failed()) return;
    // The face name fills up to 32 bytes, but a record may end sooner, so the read is limited to
    // what remains and can't fail for a short name.
    const auto face = r.in.bytes(std::min<std::size_t>(32, r.in.remaining()));
    // The name ends at the first zero byte or, when there is none, at the end of the bytes read.
    // Anything after the zero is ignored.
    std::size_t length = 0;
    while (length < face.size() && face[length]) ++length;
    f.face = decodeFaceName(face.first(length));
    r.player.createObjectInFreeSlot(std::move(o));
}

// The object holds nothing but its kind. It exists to occupy a slot, since without it the objects
// created afterwards would land on other indexes than the file expects.
void createPlaceholder(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Palette;
    r.player.createObjectInFreeSlot(std::move(o));
}

void createRegion(Record& r) {
    // These fields make up the 11 words the table demands: 10 bytes skipped, 2 for the scan count,
    // 2 for the largest scan and 8 for the bounds, 22 in all.
    r.in.skip(10);  // chain, type, count, size
    const std::uint16_t scans = r.in.u16();
    r.in.u16();  // largest scan
    const double left = r.in.s16(), top = r.in.s16(), right = r.in.s16(), bottom = r.in.s16();
    GdiObject o;
    o.kind = GdiObject::Region;
    // Without scans the bounds are the region itself. With scans the bounds are not used, and the
    // region is built from the scan rectangles alone.
    if (scans == 0)
        o.region.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    // A scan is a count of x values, a top, a bottom, the x values as left and right pairs, and a
    // closing word. A count of 4 gives two rectangles that share one top and bottom.
    for (std::uint16_t s = 0; s < scans && !r.in.failed(); ++s) {
        const std::uint16_t count = r.in.u16();
        const double top = r.in.u16(), bottom = r.in.u16();
        // Each pair takes 4 bytes, so the count is checked against the data left before anything
        // is charged or stored. A count of 100 needs 200 bytes.
        if (count / 2 > r.in.remaining() / 4) return r.malformed();
        // The charge is made before the rectangles are added, so a region too costly for the
        // budget stops here and no object is created.
        if (!r.player.budget().charge(std::int64_t(count / 2) * PlayBudget::kRegionRect)) return;
        for (std::uint16_t k = 0; k + 1 < count; k += 2) {
            const double left = r.in.u16(), right = r.in.u16();
            o.region.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        // The closing word of the scan, which repeats its count. It must be consumed or the next
        // scan would start one word early.
        r.in.u16();
    }
    if (r.in.failed()) return;
    r.player.createObjectInFreeSlot(std::move(o));
}

// --- clipping and regions ---------------------------------------------------------------------

void intersectClipRect(Record& r) { r.player.intersectClipRect(rectBRTL(r.in)); }
void excludeClipRect(Record& r) { r.player.excludeClipRect(rectBRTL(r.in)); }
void offsetClip(Record& r) { r.player.offsetClip(pointYX(r.in)); }

// Indexes come from the file and may name an empty slot or an object of the wrong kind. Both give
// null, so callers need a single test before they use the member that belongs to the kind.
const GdiObject* objectOf(Record& r, std::uint16_t index, GdiObject::Kind kind) {
    const GdiObject* o = r.player.object(index);
    return o && o->kind == kind ? o : nullptr;
}

// The region object of a region record, in output coordinates.
std::optional<QPainterPath> regionOf(Record& r, std::uint16_t index) {
    const GdiObject* region = objectOf(r, index, GdiObject::Region);
    if (!region) return std::nullopt;
    return r.player.objectRegion(*region);
}

void fillRegion(Record& r) {
    // Both indexes are read before either is looked up, which keeps the reads in stored order. If
    // either lookup fails, nothing is drawn.
    const std::uint16_t regionIndex = r.in.u16(), brushIndex = r.in.u16();
    const auto region = regionOf(r, regionIndex);
    const GdiObject* brush = objectOf(r, brushIndex, GdiObject::Brush);
    if (region && brush) r.player.fillRegion(*region, brush->brush);
}

void paintRegion(Record& r) {
    if (const auto region = regionOf(r, r.in.u16()))
        r.player.fillRegion(*region, r.player.dc().brush);
}

void invertRegion(Record& r) {
    if (const auto region = regionOf(r, r.in.u16())) r.player.invertRegion(*region);
}

void frameRegion(Record& r) {
    const std::uint16_t regionIndex = r.in.u16(), brushIndex = r.in.u16();
    const double h = r.in.s16(), w = r.in.s16();
    const auto region = regionOf(r, regionIndex);
    const GdiObject* brush = objectOf(r, brushIndex, GdiObject::Brush);
    if (region && brush) r.player.frameRegion(*region, brush->brush, QSizeF(w, h));
}

// --- text ----------------------------------------------------------------------------------

void textOut(Record& r) {
    const std::uint16_t count = r.in.u16();
    const auto raw = r.in.bytes(count);
    // The string is padded to a whole word, so 5 characters are followed by one spare byte. The
    // position comes after the string, and without this skip it would be read one byte off.
    r.in.skip(count & 1);
    const QPointF at = pointYX(r.in);
    if (r.in.failed()) return;
    r.player.textOut(at, decodeText8(raw, r.player.dc().font), {});
}

void extTextOut(Record& r) {
    const QPointF at = pointYX(r.in);
    const std::uint16_t count = r.in.u16();
    MetafilePlayer::TextOptions options;
    options.flags = r.in.u16();
    // The rectangle is present in the record only when one of these flags is set. Reading it
    // regardless would take the first 8 bytes of the string as coordinates.
    if (options.flags & (ETO_OPAQUE | ETO_CLIPPED)) {
        // Unlike the other rectangles here, this one is stored left, top, right, bottom, so
        // rectBRTL can't be used.
        const double l = r.in.s16(), t = r.in.s16(), rr = r.in.s16(), b = r.in.s16();
        options.box = QRectF(QPointF(l, t), QPointF(rr, b));
    }
    const auto raw = r.in.bytes(count);
    if (r.in.failed()) return;
    // The padding byte may be absent when the string ends the record, so the skip is limited to
    // what remains instead of failing the reader.
    r.in.skip(std::min<std::size_t>(count & 1, r.in.remaining()));
    // Spacing is optional and is taken only when there is a value for each byte of the string: 5
    // characters need 10 more bytes. With fewer, dx stays empty.
    if (r.in.remaining() >= std::size_t(count) * 2)
        for (std::uint16_t i = 0; i < count; ++i) options.dx.push_back(r.in.s16());
    // No dx/dy pairs here, and the string is read as 8-bit text even under a glyph-index flag.
    options.flags &= ~(ETO_PDY | ETO_GLYPH_INDEX);
    r.player.textOut(at, decodeText8(raw, r.player.dc().font, &options.dxPerUnit), options);
}

// --- bitmaps -------------------------------------------------------------------------------

void patBlt(Record& r) {
    const std::uint32_t rop = r.in.u32();
    const double h = r.in.s16(), w = r.in.s16();
    const QPointF at = pointYX(r.in);
    if (!r.in.failed()) r.player.patBlt(QRectF(at, QSizeF(w, h)), rop);
}

// Both rectangles keep the signs of the stored sizes. A negative width or height, which the system
// uses for mirroring, reaches the player unchanged.
struct Blit {
    QRectF source, target;
};

// [source height, source width,] source y, x, height, width, target y, x.
Blit readBlit(LeReader& in, bool stretch) {
    double hSrc = 0, wSrc = 0;
    if (stretch) {
        hSrc = in.s16();
        wSrc = in.s16();
    }
    const double ySrc = in.s16(), xSrc = in.s16();
    const double h = in.s16(), w = in.s16();
    const QPointF at = pointYX(in);
    // The unstretched forms store one size, which serves both rectangles. It can be copied only
    // here, after the target's size has been read.
    if (!stretch) {
        hSrc = h;
        wSrc = w;
    }
    return {QRectF(xSrc, ySrc, wSrc, hSrc), QRectF(at, QSizeF(w, h))};
}

// The bitmap that follows a blit's fixed fields: packed (DIBBITBLT, DIBSTRETCHBLT) or device-
// dependent (BITBLT, STRETCHBLT).
QImage packedBitmap(Record& r) {
    // The bitmap starts where the reader stands, so this must run after the fixed fields have been
    // read. The failure is reported before the image is handed on.
    RecordBitmap bitmap = decodePackedDib(r.bytes.subspan(r.in.offset()), r.player.budget());
    r.bitmapDecoded(bitmap.failure);
    return std::move(bitmap.image);
}
QImage deviceBitmap(Record& r) {
    // The text and background colours are those in force when this record is played, so earlier
    // colour records can affect the result.
    const DeviceContext& dc = r.player.dc();
    RecordBitmap bitmap = decodeBitmap16(r.bytes.subspan(r.in.offset()), r.player.budget(),
                                         dc.textColor.rgb(), dc.bkColor.rgb());
    r.bitmapDecoded(bitmap.failure);
    return std::move(bitmap.image);
}

// A variant without a bitmap is a pattern blit (one reserved word).
template <MetaFunction Function, bool Stretch, QImage (*Bitmap)(Record&)>
void blit(Record& r) {
    // The size covers the header's 3 words as well as the parameters named by the high byte. For
    // META_DIBBITBLT, 0x0940, that is 9 + 3 = 12 words, or 24 bytes; any other size is read as
    // having a bitmap.
    const bool noBitmap = r.bytes.size() / 2 == std::size_t(Function >> 8) + 3;
    const std::uint32_t rop = r.in.u32();
    // The reserved word sits between the raster operation and the coordinates. It is missing from
    // the form with a bitmap, which is why that form's minimum in the table is one word less than
    // the high byte.
    if (noBitmap) r.in.u16();
    const Blit blit = readBlit(r.in, Stretch);
    if (r.in.failed()) return;
    if (noBitmap) return r.player.patBlt(blit.target, rop);
    r.player.drawBitmap(Bitmap(r), blit.source, blit.target, rop);
}

// STRETCHDIB and SETDIBTODEV: the source y of a bottom-up bitmap counts from its bottom row.
template <bool Stretched>
void dibToDevice(Record& r) {
    const bool stretch = Stretched;
    // SETDIBTODEV stores no raster operation, so it keeps this plain copy.
    std::uint32_t rop = SRCCOPY;
    if (stretch) rop = r.in.u32();
    r.in.u16();                  // colour usage
    if (!stretch) r.in.skip(4);  // scan count, first scan
    Blit blit = readBlit(r.in, stretch);
    if (r.in.failed()) return;
    const RecordBitmap bitmap = decodePackedDib(r.bytes.subspan(r.in.offset()), r.player.budget());
    r.bitmapDecoded(bitmap.failure);
    // An undecoded bitmap has no height to flip against and nothing to draw. Its failure has
    // already been reported above.
    if (bitmap.image.isNull()) return;
    // The source is moved to count from the top row, its size unchanged. In a bitmap 100 rows
    // high, a source at y 10 with height 20 has its bottom at 30 and moves to 70, covering rows 70
    // to 90.
    if (!bitmap.topDown) blit.source.moveTop(bitmap.image.height() - blit.source.bottom());
    r.player.drawBitmap(bitmap.image, blit.source, blit.target, rop);
}

// Every function played, with the parameter words of its fixed fields, checked before its
// handler runs.
struct RecordKind {
    MetaFunction function;
    // Counted in 16-bit words after the 6-byte header. Strings, points, scans and bitmaps of
    // varying length are not included; their handlers check those themselves.
    std::uint8_t minimumWords;
    RecordHandler handler;
};

using P = MetafilePlayer;
using Arc = MetafilePlayer::ArcKind;
// Several handlers don't ask whether the reader failed and rely on the minimum given here:
// rectangle reads 4 words, and its row demands 4. A handler that comes to read more fixed fields
// needs its row raised too.
constexpr RecordKind kRecordKinds[] = {
    {META_SETBKCOLOR, 2, bkColor},
    {META_SETTEXTCOLOR, 2, textColor},
    {META_SETBKMODE, 1, bkMode},
    {META_SETROP2, 1, rop2},
    {META_SETPOLYFILLMODE, 1, polyFillMode},
    {META_SETSTRETCHBLTMODE, 1, stretchMode},
    {META_SETTEXTALIGN, 1, textAlign},
    {META_SETTEXTCHAREXTRA, 1, textCharExtra},
    {META_SETTEXTJUSTIFICATION, 2, textJustification},
    {META_SETWINDOWORG, 2, windowOrg},
    {META_SETWINDOWEXT, 2, windowExt},
    {META_OFFSETWINDOWORG, 2, offsetWindowOrg},
    {META_SCALEWINDOWEXT, 4, scaleWindowExt},
    {META_MOVETO, 2, moveTo},
    {META_LINETO, 2, lineTo},
    {META_SAVEDC, 0, saveDC},
    {META_RESTOREDC, 1, restoreDC},
    {META_SETPIXEL, 4, setPixel},
    {META_POLYGON, 1, poly<&P::polygon>},
    {META_POLYLINE, 1, poly<&P::polyline>},
    {META_POLYPOLYGON, 1, polyPolygon},
    {META_RECTANGLE, 4, rectangle},
    {META_ELLIPSE, 4, ellipse},
    {META_ROUNDRECT, 6, roundRect},
    {META_ARC, 8, arc<Arc::Arc>},
    {META_PIE, 8, arc<Arc::Pie>},
    {META_CHORD, 8, arc<Arc::Chord>},
    {META_SELECTOBJECT, 1, selectObject},
    {META_DELETEOBJECT, 1, deleteObject},
    {META_SELECTCLIPREGION, 1, selectClipRegion},
    {META_CREATEPENINDIRECT, 5, createPen},
    {META_CREATEBRUSHINDIRECT, 4, createBrush},
    {META_DIBCREATEPATTERNBRUSH, 2, createPatternBrush<true>},
    {META_CREATEPATTERNBRUSH, 0, createPatternBrush<false>},
    {META_CREATEFONTINDIRECT, 9, createFont},
    {META_CREATEPALETTE, 0, createPlaceholder},
    {META_CREATEREGION, 11, createRegion},
    {META_INTERSECTCLIPRECT, 4, intersectClipRect},
    {META_EXCLUDECLIPRECT, 4, excludeClipRect},
    {META_OFFSETCLIPRGN, 2, offsetClip},
    {META_FILLREGION, 2, fillRegion},
    {META_PAINTREGION, 1, paintRegion},
    {META_INVERTREGION, 1, invertRegion},
    {META_FRAMEREGION, 4, frameRegion},
    {META_TEXTOUT, 1, textOut},
    {META_EXTTEXTOUT, 4, extTextOut},
    {META_PATBLT, 6, patBlt},
    {META_BITBLT, 8, blit<META_BITBLT, false, deviceBitmap>},
    {META_STRETCHBLT, 10, blit<META_STRETCHBLT, true, deviceBitmap>},
    {META_DIBBITBLT, 8, blit<META_DIBBITBLT, false, packedBitmap>},
    {META_DIBSTRETCHBLT, 10, blit<META_DIBSTRETCHBLT, true, packedBitmap>},
    {META_STRETCHDIB, 11, dibToDevice<true>},
    {META_SETDIBTODEV, 9, dibToDevice<false>},
};

// The row of a function, or null for one that is skipped.
const RecordKind* kindOf(std::uint16_t function) {
    // Built once, on the first call. The stored pointers stay valid because kRecordKinds has
    // static storage.
    static const std::unordered_map<std::uint16_t, const RecordKind*> table = [] {
        std::unordered_map<std::uint16_t, const RecordKind*> t;
        for (const RecordKind& kind : kRecordKinds) t[kind.function] = &kind;
        return t;
    }();
    const auto found = table.find(function);
    return found == table.end() ? nullptr : found->second;
}

// Records of a size in 16-bit words and a function, up to the record of function 0, which
// ends them whatever its size.
struct WindowsFormat {
    using Header = RecordHeader<std::uint16_t>;
    static constexpr std::size_t kHeaderSize = 6;
    static Header readHeader(LeReader& in) {
        // The stored size counts words and includes the header. It is widened before doubling,
        // since 0x80000000 words would wrap to 0 in 32 bits.
        const std::uint64_t size = std::uint64_t(in.u32()) * 2;
        return {in.u16(), size};
    }
    // The leading :: is needed: inside the struct a bare kindOf would find this member and call
    // itself without end.
    static const RecordKind* kindOf(std::uint16_t function) { return ::kindOf(function); }
    static bool endsRecords(std::uint16_t function) { return function == META_EOF; }
    // A function without a row needs just its header, so it can be stepped over. META_RECTANGLE
    // needs 6 + 2 * 4 = 14 bytes.
    static bool wellFormed(const Header& header, const RecordKind* kind, bool) {
        return header.size >= kHeaderSize + 2 * std::uint64_t(kind ? kind->minimumWords : 0);
    }
    static std::string_view name(std::uint16_t function) { return windowsRecordName(function); }
};

}  // namespace

PlayResult playWindowsRecords(const MetafileData& data, MetafilePlayer& player,
                              RecordObserver* observer) {
    // The first record follows the 18-byte metafile header, which itself starts at recordsBegin.
    const std::size_t windowsHeader = 18;
    return playRecords<WindowsFormat>(data, data.recordsBegin + windowsHeader, player, observer);
}
