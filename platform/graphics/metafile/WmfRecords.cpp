/*
 * Plays the records of a Windows metafile in file order on a MetafilePlayer. PlayWindowsRecords
 * walks the stream, checks the size of each record against the data left and the least its
 * function needs, charges the budget, and looks up a handler by function number. The handler reads
 * its fields through a reader bounded to the record and passes them to the player, whose drawing
 * state and object table carry over to later records. Handlers return nothing: they signal damage
 * by failing the reader, which the loop turns into Malformed.
 */
#include "platform/graphics/metafile/WmfRecords.h"

#include <unordered_map>

#include "platform/graphics/metafile/PixelRegion.h"
#include "platform/graphics/metafile/RecordDib.h"
#include "platform/graphics/metafile/TextFont.h"

namespace {

// One record as its handler sees it. in and bytes cover the same span, so in.offset() can index
// bytes; the bitmap handlers find the packed bitmap behind the fixed fields that way.
struct Record {
    MetafilePlayer& player;
    LeReader in;  // over the whole record, positioned after size and function
    std::span<const std::uint8_t> bytes;
    std::uint16_t function;
};

using Handler = void (*)(Record&);

// Most records store their coordinates last to first: y before x, bottom before top.
QPointF pointYX(LeReader& in) {
    // y needs its own statement, because C++ leaves the order in which function arguments are
    // evaluated open.
    const double y = in.s16();
    return QPointF(in.s16(), y);
}

QRectF rectBRTL(LeReader& in) {
    // Variables in one declaration are initialised from left to right, so their order here is the
    // order of the fields in the record.
    const double b = in.s16(), r = in.s16(), t = in.s16(), l = in.s16();
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// --- state ---------------------------------------------------------------------------------

void bkColor(Record& r) { r.player.dc().bkColor = ReadColorRef(r.in); }
void textColor(Record& r) { r.player.dc().textColor = ReadColorRef(r.in); }
void bkMode(Record& r) { r.player.dc().bkMode = r.in.u16(); }
void rop2(Record& r) { r.player.dc().rop2 = r.in.u16(); }
void polyFillMode(Record& r) { r.player.dc().polyFillMode = r.in.u16(); }
void textAlign(Record& r) { r.player.dc().textAlign = r.in.u16(); }
void textCharExtra(Record& r) { r.player.dc().textCharExtra = r.in.s16(); }
void windowOrg(Record& r) { r.player.dc().windowOrg = pointYX(r.in); }
void windowExt(Record& r) { r.player.dc().windowExt = pointYX(r.in); }
void offsetWindowOrg(Record& r) { r.player.dc().windowOrg += pointYX(r.in); }
void scaleWindowExt(Record& r) {
    // For each axis the divisor is stored before the multiplier, and y before x.
    const double yd = r.in.s16(), yn = r.in.s16(), xd = r.in.s16(), xn = r.in.s16();
    r.player.scaleWindowExt(xn, xd, yn, yd);
}
void moveTo(Record& r) { r.player.moveTo(pointYX(r.in)); }
void lineTo(Record& r) { r.player.lineTo(pointYX(r.in)); }
void saveDC(Record& r) { r.player.saveDC(); }
// The argument is signed, as Windows counts negative values back from the latest save.
void restoreDC(Record& r) { r.player.restoreDC(r.in.s16()); }
void setPixel(Record& r) {
    const QColor c = ReadColorRef(r.in);
    r.player.setPixel(pointYX(r.in), c);
}

// --- shapes --------------------------------------------------------------------------------

void poly(Record& r) {
    // Taken as unsigned, a stored 0xFFFF asks for 65,535 points or 262,140 bytes, which ReadPoints
    // checks against the rest of the record.
    const QPolygonF points = ReadPoints(r.in, std::uint16_t(r.in.s16()), false);
    if (r.in.failed()) return;
    r.function == 0x0324 ? r.player.polygon(points) : r.player.polyline(points);
}

void polyPolygon(Record& r) {
    const std::uint16_t count = r.in.u16();
    // The counts of all polygons come before the first point, two bytes each. Skipping one byte
    // more than is left fails the reader on purpose, so that the loop stops with Malformed.
    if (count > r.in.remaining() / 2) return r.in.skip(r.in.remaining() + 1);
    std::vector<std::uint16_t> counts(count);
    for (auto& c : counts) c = r.in.u16();
    std::vector<QPolygonF> polygons;
    for (auto c : counts) {
        polygons.push_back(ReadPoints(r.in, c, false));
        // One polygon that does not fit drops the whole record, so no part of the figure is drawn.
        if (r.in.failed()) return;
    }
    r.player.polyPolygon(polygons);
}

void rectangle(Record& r) { r.player.rectangle(rectBRTL(r.in)); }
void ellipse(Record& r) { r.player.ellipse(rectBRTL(r.in)); }
void roundRect(Record& r) {
    const double h = r.in.s16(), w = r.in.s16();
    r.player.roundRect(rectBRTL(r.in), QSizeF(w, h));
}
void arc(Record& r) {
    // The points are stored last to first as well: the end of the arc precedes its start, and the
    // box follows both.
    const QPointF end = pointYX(r.in), start = pointYX(r.in);
    const QRectF box = rectBRTL(r.in);
    using K = MetafilePlayer::ArcKind;
    const K kind = r.function == 0x0817 ? K::Arc : r.function == 0x081A ? K::Pie : K::Chord;
    if (!r.in.failed()) r.player.arc(box, start, end, kind);
}

// --- objects -------------------------------------------------------------------------------

void selectObject(Record& r) { r.player.selectObject(r.in.u16()); }
void deleteObject(Record& r) { r.player.deleteObject(r.in.u16()); }

// The region is mapped with the transform in force now, so the player receives an outline in
// output coordinates. An index that holds no region passes nullopt and does not end the playback.
void selectClipRegion(Record& r) {
    const GdiObject* o = r.player.object(r.in.u16());
    if (o && o->kind == GdiObject::Region)
        r.player.selectClipRegion(RegionOutline(o->region, r.player.logicalToOutput()),
                                  MetafilePlayer::Copy);
    else
        r.player.selectClipRegion(std::nullopt, MetafilePlayer::Copy);
}

void createPen(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Pen;
    o.pen.style = r.in.u16();
    o.pen.width = r.in.s16();
    // The width is stored as a point, whose y is read just to step over it.
    r.in.s16();
    o.pen.color = ReadColorRef(r.in);
    if (!r.in.failed()) r.player.createObjectInFreeSlot(std::move(o));
}

void createBrush(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = r.in.u16();
    o.brush.color = ReadColorRef(r.in);
    o.brush.hatch = r.in.u16();
    // This record carries no bitmap, so a pattern style could not be drawn from it; any style but
    // the three named here becomes solid in the record's colour.
    if (o.brush.style != LogBrush::Solid && o.brush.style != LogBrush::Null &&
        o.brush.style != LogBrush::Hatched)
        o.brush.style = LogBrush::Solid;
    r.player.createObjectInFreeSlot(std::move(o));
}

// The brush is created even when its bitmap cannot be decoded, and for 0x01F9, whose data is not
// read, so that it still takes its slot in the object table.
void createPatternBrush(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Brush;
    o.brush.style = LogBrush::DibPatternPt;
    o.brush.color = Qt::gray;
    if (r.function == 0x0142) {
        // Producers write a packed bitmap whatever the style says; a two-colour one of the
        // plain pattern style draws in the text and background colours.
        const std::uint16_t style = r.in.u16();
        r.in.u16();  // colour usage
        if (!r.in.failed()) {
            // Two words have been read, so the offset now points at the packed bitmap, which runs
            // to the end of the record.
            o.brush.pattern = DecodePackedDib(r.bytes.subspan(r.in.offset()), r.player.budget());
            o.brush.monochrome = style == LogBrush::Pattern && o.brush.pattern.colorCount() == 2;
        }
    }
    r.player.createObjectInFreeSlot(std::move(o));
}

void createFont(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Font;
    LogFont& f = o.font;
    f.height = r.in.s16();
    f.width = r.in.s16();
    f.escapement = r.in.s16();
    // Steps over the orientation of single characters; the text is turned by the escapement.
    r.in.s16();
    f.weight = r.in.s16();
    f.italic = r.in.u8();
    f.underline = r.in.u8();
    f.strikeOut = r.in.u8();
    f.charSet = r.in.u8();
    // Output precision, clip precision, quality, and pitch and family, one byte each.
    r.in.skip(4);
    if (r.in.failed()) return;
    // The name may be cut short or lack its terminating zero: at most 32 bytes are taken, and the
    // length stops at the first zero or at the end. An empty name is allowed.
    const auto face = r.in.bytes(std::min<std::size_t>(32, r.in.remaining()));
    std::size_t length = 0;
    while (length < face.size() && face[length]) ++length;
    f.face = DecodeFaceName(face.first(length));
    r.player.createObjectInFreeSlot(std::move(o));
}

// Later records name objects by slot number, so an object that is not drawn with must take a slot
// too; without it, those created afterwards would get the wrong numbers.
void createPlaceholder(Record& r) {
    GdiObject o;
    o.kind = GdiObject::Palette;
    r.player.createObjectInFreeSlot(std::move(o));
}

// A region is stored as scans, each with a top, a bottom and pairs of left and right edges; each
// pair becomes one rectangle. With no scans, the bounding box is the region.
void createRegion(Record& r) {
    r.in.skip(10);  // chain, type, count, size
    const std::uint16_t scans = r.in.u16();
    r.in.u16();  // largest scan
    const double left = r.in.s16(), top = r.in.s16(), right = r.in.s16(), bottom = r.in.s16();
    GdiObject o;
    o.kind = GdiObject::Region;
    if (scans == 0)
        o.region.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    for (std::uint16_t s = 0; s < scans && !r.in.failed(); ++s) {
        const std::uint16_t count = r.in.u16();
        const double top = r.in.u16(), bottom = r.in.u16();
        // count is the number of x coordinates, and each pair takes four bytes: a count of 6 means
        // three rectangles and needs 12 bytes.
        if (count / 2 > r.in.remaining() / 4) return r.in.skip(r.in.remaining() + 1);
        // Charged before the rectangles are stored; when the budget refuses, no region is created.
        if (!r.player.budget().charge(std::int64_t(count / 2) * PlayBudget::kRegionRect)) return;
        for (std::uint16_t k = 0; k + 1 < count; k += 2) {
            const double left = r.in.u16(), right = r.in.u16();
            o.region.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        // Each scan ends with its count a second time, which has to be stepped over to reach the
        // next scan.
        r.in.u16();
    }
    if (r.in.failed()) return;
    r.player.createObjectInFreeSlot(std::move(o));
}

// --- clipping and regions ---------------------------------------------------------------------

void intersectClipRect(Record& r) { r.player.intersectClipRect(rectBRTL(r.in)); }
void excludeClipRect(Record& r) { r.player.excludeClipRect(rectBRTL(r.in)); }
void offsetClip(Record& r) { r.player.offsetClip(pointYX(r.in)); }

// An index that names an object of another kind counts as no object, so callers need to test for
// null alone.
const GdiObject* objectOf(Record& r, std::uint16_t index, GdiObject::Kind kind) {
    const GdiObject* o = r.player.object(index);
    return o && o->kind == kind ? o : nullptr;
}

// Handles the four records that start with a region index. Filling (0x0228) and framing (0x0429)
// name their own brush next, while 0x012B paints with the brush selected in the device context.
// Without a region nothing is drawn, and without a named brush neither are the two records that
// need one.
void regionRecord(Record& r) {
    const GdiObject* region = objectOf(r, r.in.u16(), GdiObject::Region);
    const GdiObject* brush = nullptr;
    if (r.function == 0x0228 || r.function == 0x0429)
        brush = objectOf(r, r.in.u16(), GdiObject::Brush);
    if (!region) return;
    // Regions are kept in logical coordinates and mapped at the time of drawing, so a change of
    // window between creation and use takes effect.
    const QPainterPath out = RegionOutline(region->region, r.player.logicalToOutput());
    switch (r.function) {
        case 0x0228:
            if (brush) r.player.fillRegion(out, brush->brush);
            break;
        case 0x012B:
            r.player.fillRegion(out, r.player.dc().brush);
            break;
        case 0x012A:
            r.player.invertRegion(out);
            break;
        case 0x0429: {
            const double h = r.in.s16(), w = r.in.s16();
            if (brush) r.player.frameRegion(out, brush->brush, QSizeF(w, h));
            break;
        }
        default:
            break;
    }
}

// --- text ----------------------------------------------------------------------------------

void textOut(Record& r) {
    const std::uint16_t count = r.in.u16();
    const auto raw = r.in.bytes(count);
    // Strings are padded to whole words: five characters take six bytes, and the point starts
    // after the sixth.
    r.in.skip(count & 1);
    const QPointF at = pointYX(r.in);
    if (r.in.failed()) return;
    r.player.textOut(at, DecodeText8(raw, r.player.dc().font), {});
}

void extTextOut(Record& r) {
    const QPointF at = pointYX(r.in);
    const std::uint16_t count = r.in.u16();
    MetafilePlayer::TextOptions options;
    options.flags = r.in.u16();
    // The box is in the record just when the opaque (2) or clipped (4) flag is set. Unlike other
    // rectangles here it is stored left, top, right, bottom.
    if (options.flags & 6) {
        const double l = r.in.s16(), t = r.in.s16(), rr = r.in.s16(), b = r.in.s16();
        options.box = QRectF(QPointF(l, t), QPointF(rr, b));
    }
    const auto raw = r.in.bytes(count);
    if (r.in.failed()) return;
    r.in.skip(std::min<std::size_t>(count & 1, r.in.remaining()));
    // The spacing array is optional and taken only when there is a word for each byte of the
    // string: five bytes of text need ten more. Otherwise dx stays empty and the layout falls back
    // on the font's advances.
    if (r.in.remaining() >= std::size_t(count) * 2)
        for (std::uint16_t i = 0; i < count; ++i) options.dx.push_back(r.in.s16());
    // No dx/dy pairs here, and the string is read as 8-bit text even under a glyph-index flag.
    options.flags &= ~(0x2000u | MetafilePlayer::TextOptions::GlyphIndices);
    r.player.textOut(at, DecodeText8(raw, r.player.dc().font, &options.dxPerUnit), options);
}

// --- bitmaps -------------------------------------------------------------------------------

void patBlt(Record& r) {
    const std::uint32_t rop = r.in.u32();
    const double h = r.in.s16(), w = r.in.s16();
    const QPointF at = pointYX(r.in);
    // Height comes before width in the record, and both before the corner.
    if (!r.in.failed()) r.player.patBlt(QRectF(at, QSizeF(w, h)), rop);
}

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
    // Without stretching, the record holds one size, which serves for source and target alike.
    if (!stretch) {
        hSrc = h;
        wSrc = w;
    }
    // Sizes keep their sign: a negative width or height gives a rectangle that runs backwards, the
    // form PainterBackend::drawImage mirrors.
    return {QRectF(xSrc, ySrc, wSrc, hSrc), QRectF(at, QSizeF(w, h))};
}

// DIBBITBLT and DIBSTRETCHBLT: a variant without a bitmap is a pattern blit (one reserved word).
void dibBlt(Record& r) {
    const bool stretch = r.function == 0x0B41;
    // The high byte of the function plus 3 is the length in words of the form without a bitmap.
    // For 0x0940 that is 9 + 3 = 12: three words of head, two of raster operation, one reserved
    // and six of coordinates.
    const bool noBitmap = r.bytes.size() / 2 == std::size_t(r.function >> 8) + 3;
    const std::uint32_t rop = r.in.u32();
    if (noBitmap) r.in.u16();
    const Blit blit = readBlit(r.in, stretch);
    if (r.in.failed()) return;
    if (noBitmap) return r.player.patBlt(blit.target, rop);
    const QImage image = DecodePackedDib(r.bytes.subspan(r.in.offset()), r.player.budget());
    r.player.drawBitmap(image, blit.source, blit.target, rop);
}

// STRETCHDIB and SETDIBTODEV: the source y of a bottom-up bitmap counts from its bottom row.
void dibToDevice(Record& r) {
    const bool stretch = r.function == 0x0F43;
    // SRCCOPY, a plain copy, for the record that carries no raster operation of its own.
    std::uint32_t rop = 0x00CC0020;
    if (stretch) rop = r.in.u32();
    r.in.u16();                  // colour usage
    if (!stretch) r.in.skip(4);  // scan count, first scan
    Blit blit = readBlit(r.in, stretch);
    if (r.in.failed()) return;
    bool topDown = false;
    const QImage image =
        DecodePackedDib(r.bytes.subspan(r.in.offset()), r.player.budget(), &topDown);
    if (image.isNull()) return;
    // In a bitmap 100 rows high, a source y of 10 and height of 20 end at 30, so the top moves to
    // 100 - 30 = 70 and the height stays 20. This needs the decoded height, hence the null check
    // before it.
    if (!topDown) blit.source.moveTop(image.height() - blit.source.bottom());
    r.player.drawBitmap(image, blit.source, blit.target, rop);
}

// Some functions share a handler that tells them apart by r.function, so a new entry for such a
// handler needs its case there too, and its fixed fields need a count in minimumWords.
const std::unordered_map<std::uint16_t, Handler>& handlers() {
    static const std::unordered_map<std::uint16_t, Handler> table = {
        {0x0201, bkColor},
        {0x0209, textColor},
        {0x0102, bkMode},
        {0x0104, rop2},
        {0x0106, polyFillMode},
        {0x012E, textAlign},
        {0x0108, textCharExtra},
        {0x020B, windowOrg},
        {0x020C, windowExt},
        {0x020F, offsetWindowOrg},
        {0x0410, scaleWindowExt},
        {0x0214, moveTo},
        {0x0213, lineTo},
        {0x001E, saveDC},
        {0x0127, restoreDC},
        {0x041F, setPixel},
        {0x0324, poly},
        {0x0325, poly},
        {0x0538, polyPolygon},
        {0x041B, rectangle},
        {0x0418, ellipse},
        {0x061C, roundRect},
        {0x0817, arc},
        {0x081A, arc},
        {0x0830, arc},
        {0x012D, selectObject},
        {0x01F0, deleteObject},
        {0x012C, selectClipRegion},
        {0x02FA, createPen},
        {0x02FC, createBrush},
        {0x0142, createPatternBrush},
        {0x01F9, createPatternBrush},
        {0x02FB, createFont},
        {0x00F7, createPlaceholder},
        {0x06FF, createRegion},
        {0x0416, intersectClipRect},
        {0x0415, excludeClipRect},
        {0x0220, offsetClip},
        {0x0228, regionRecord},
        {0x012B, regionRecord},
        {0x012A, regionRecord},
        {0x0429, regionRecord},
        {0x0521, textOut},
        {0x0A32, extTextOut},
        {0x061D, patBlt},
        {0x0940, dibBlt},
        {0x0B41, dibBlt},
        {0x0F43, dibToDevice},
        {0x0D33, dibToDevice},
    };
    return table;
}

// Parameter words of the fixed fields of each record, checked before the handler runs.
std::size_t minimumWords(std::uint16_t function) {
    static const std::unordered_map<std::uint16_t, std::uint8_t> table = {
        {0x0201, 2}, {0x0209, 2},  {0x0102, 1},  {0x0104, 1}, {0x0106, 1},  {0x012E, 1},
        {0x0108, 1}, {0x0127, 1},  {0x012D, 1},  {0x01F0, 1}, {0x012C, 1},  {0x020B, 2},
        {0x020C, 2}, {0x020F, 2},  {0x0214, 2},  {0x0213, 2}, {0x0220, 2},  {0x0410, 4},
        {0x041F, 4}, {0x0324, 1},  {0x0325, 1},  {0x0538, 1}, {0x041B, 4},  {0x0418, 4},
        {0x0416, 4}, {0x0415, 4},  {0x061C, 6},  {0x0817, 8}, {0x081A, 8},  {0x0830, 8},
        {0x02FA, 5}, {0x02FC, 4},  {0x0142, 2},  {0x02FB, 9}, {0x06FF, 11}, {0x0228, 2},
        {0x012B, 1}, {0x012A, 1},  {0x0429, 4},  {0x0521, 1}, {0x0A32, 4},  {0x061D, 6},
        {0x0940, 8}, {0x0B41, 10}, {0x0F43, 11}, {0x0D33, 9},
    };
    const auto found = table.find(function);
    // Zero asks for no more than the six bytes of size and function, which suits records without
    // parameters such as 0x001E.
    return found == table.end() ? 0 : found->second;
}

}  // namespace

PlayResult PlayWindowsRecords(const MetafileData& data, MetafilePlayer& player) {
    // Cut at recordsEnd, so bytes after the records are out of reach; offsets still count from the
    // start of the file.
    const std::span<const std::uint8_t> all(data.bytes->data(), data.recordsEnd);
    std::size_t offset = data.recordsBegin + 18;  // the Windows metafile header
    // The first test keeps the unsigned subtraction from wrapping when the header runs past the
    // end. With fewer than six bytes left the loop ends as Finished, so a file that lacks its end
    // record still plays.
    while (offset <= all.size() && all.size() - offset >= 6) {
        LeReader head(all.subspan(offset, 6));
        // The size counts 16-bit words. Doubled in 32 bits, 0x80000003 would wrap round to 6 and
        // pass as a tiny record, so the product is made in 64.
        const std::uint64_t size = std::uint64_t(head.u32()) * 2;
        const std::uint16_t function = head.u16();
        // Function 0 ends the metafile and is tested before the size, whose value then does not
        // matter.
        if (function == 0) return PlayResult::Finished;
        // The size includes its own field and the function: a rectangle with four parameter words
        // needs 6 + 2 * 4 = 14 bytes. The lower bound of six also keeps the loop moving, as a size
        // of zero would leave offset where it is.
        if (size < 6 + 2 * minimumWords(function) || size > all.size() - offset)
            return PlayResult::Malformed;
        if (!player.budget().nextRecord()) return PlayResult::OverBudget;
        Record record{player, LeReader(all.subspan(offset, size)), all.subspan(offset, size),
                      function};
        // Handlers count on starting at the first parameter word.
        record.in.seek(6);
        const auto found = handlers().find(function);
        // A function without a handler is no error: it is stepped over by its size.
        if (found != handlers().end()) found->second(record);
        // Nothing is undone here; what earlier records drew stays on the canvas.
        if (record.in.failed()) return PlayResult::Malformed;
        // Advances by the declared size and not by what the handler read, so fields left unread do
        // not put the next record out of step.
        offset += size;
    }
    return PlayResult::Finished;
}
