#include "pictures/metafile/MetafilePlayer.h"

#include <span>
#include <utility>

#include "pictures/GdiNames.h"
#include "pictures/metafile/PlayerGeometry.h"

using namespace playerGeometry;

namespace {

LogBrush solidBrush(QColor c) {
    LogBrush b;
    b.color = c;
    return b;
}

// The value a table gives a key of a pen's style, or otherwise for a key it does not list.
template <typename T, std::size_t N>
constexpr T valueIn(const std::pair<std::uint32_t, T> (&table)[N], std::uint32_t key, T otherwise) {
    for (const auto& [listed, value] : table)
        if (listed == key) return value;
    return otherwise;
}

// End caps and joins the style does not name are round, as the default ones.
constexpr std::pair<std::uint32_t, Qt::PenCapStyle> kPenCaps[] = {
    {PS_ENDCAP_ROUND, Qt::RoundCap},
    {PS_ENDCAP_SQUARE, Qt::SquareCap},
    {PS_ENDCAP_FLAT, Qt::FlatCap},
};
constexpr std::pair<std::uint32_t, Qt::PenJoinStyle> kPenJoins[] = {
    {PS_JOIN_ROUND, Qt::RoundJoin},
    {PS_JOIN_BEVEL, Qt::BevelJoin},
    {PS_JOIN_MITER, Qt::MiterJoin},
};

// The dashes and gaps of the dashed line styles, in pixels of a thin pen. The other styles draw
// solid lines, but for the user's own style.
constexpr double kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                 kDashDotDot[] = {9, 3, 3, 3, 3, 3};
constexpr std::pair<std::uint32_t, std::span<const double>> kPenDashes[] = {
    {PS_DASH, kDash},     {PS_DOT, kDot}, {PS_DASHDOT, kDashDot}, {PS_DASHDOTDOT, kDashDotDot},
    {PS_ALTERNATE, kDot},
};

// A user style's dashes and gaps (logical units) in widths of the pen, an even number of them:
// scale takes them to output pixels, of which the pen is width wide.
QList<qreal> userDashes(const std::vector<double>& dashes, double scale, double width) {
    QList<qreal> pattern;
    for (double d : dashes) pattern << std::max(d * scale / width, 0.1);
    if (pattern.size() % 2) pattern << pattern.back();
    return pattern;
}

}  // namespace

MetafilePlayer::MetafilePlayer(DrawBackend& backend, const Setup& setup, PlayBudget& budget)
    : backend_(backend), setup_(setup), budget_(budget) {
    growObjects(std::min(setup.objectSlots, kMaxObjects));
}

QTransform MetafilePlayer::logicalToDevice() const {
    if (setup_.windowToViewportOnly) return dc_.pageTransform(setup_.pixelsPerMm);
    return dc_.world * dc_.pageTransform(setup_.pixelsPerMm);
}

QTransform MetafilePlayer::logicalToOutput() const {
    return logicalToDevice() * setup_.deviceToOutput;
}

QPainterPath MetafilePlayer::deviceToOutput(const QPainterPath& devicePath) const {
    return setup_.deviceToOutput.map(devicePath);
}

QPainterPath MetafilePlayer::logicalToOutput(const QPainterPath& logicalPath) const {
    return logicalToOutput().map(logicalPath);
}

// --- objects -----------------------------------------------------------------------------

// New slots are free; they come in ascending order, so the heap stays one.
void MetafilePlayer::growObjects(std::size_t size) {
    for (std::size_t i = objects_.size(); i < size; ++i) freeSlots_.push(std::uint32_t(i));
    objects_.resize(size);
}

void MetafilePlayer::putObject(std::uint32_t index, GdiObject object) {
    const bool held = objects_[index].kind != GdiObject::Empty;
    objects_[index] = std::move(object);
    if (held && objects_[index].kind == GdiObject::Empty) freeSlots_.push(index);
}

void MetafilePlayer::createObject(std::uint32_t index, GdiObject object) {
    if (index >= kMaxObjects) return;
    if (index >= objects_.size()) growObjects(index + 1);
    putObject(index, std::move(object));
}

// The lowest free slot, from a heap of the slots freed (stale entries, taken since, are
// dropped on the way): a full table costs nothing to search.
void MetafilePlayer::createObjectInFreeSlot(GdiObject object) {
    while (!freeSlots_.empty() && objects_[freeSlots_.top()].kind != GdiObject::Empty)
        freeSlots_.pop();
    if (freeSlots_.empty()) {
        if (objects_.size() >= kMaxObjects) return;
        growObjects(objects_.size() + 1);
    }
    const std::uint32_t slot = freeSlots_.top();
    freeSlots_.pop();
    putObject(slot, std::move(object));
}

const GdiObject* MetafilePlayer::object(std::uint32_t index) const {
    return index < objects_.size() ? &objects_[index] : nullptr;
}

void MetafilePlayer::selectObject(std::uint32_t index) {
    if (index & ENHMETA_STOCK_OBJECT) return selectStockObject(index & ~ENHMETA_STOCK_OBJECT);
    const GdiObject* o = object(index);
    if (!o) return;
    switch (o->kind) {
        case GdiObject::Pen:
            dc_.pen = o->pen;
            break;
        case GdiObject::Brush:
            dc_.brush = o->brush;
            break;
        case GdiObject::Font:
            dc_.font = o->font;
            break;
        case GdiObject::Region:
            selectClipRegion(objectRegion(*o), RGN_COPY);
            break;
        default:
            break;
    }
}

void MetafilePlayer::selectStockObject(std::uint32_t id) {
    // WHITE_BRUSH to BLACK_BRUSH.
    static const QColor brushes[] = {Qt::white, QColor(192, 192, 192), QColor(128, 128, 128),
                                     QColor(64, 64, 64), Qt::black};
    if (id <= BLACK_BRUSH) {
        dc_.brush = solidBrush(brushes[id]);
    } else if (id == NULL_BRUSH) {
        dc_.brush = LogBrush{};
        dc_.brush.style = BS_NULL;
    } else if (id == WHITE_PEN || id == BLACK_PEN || id == NULL_PEN) {
        dc_.pen = LogPen{};
        dc_.pen.color = id == WHITE_PEN ? Qt::white : Qt::black;
        if (id == NULL_PEN) dc_.pen.style = PS_NULL;
    } else if (id >= OEM_FIXED_FONT && id <= DEFAULT_GUI_FONT && id != DEFAULT_PALETTE) {
        dc_.font = LogFont{};
    }
}

void MetafilePlayer::deleteObject(std::uint32_t index) {
    if (index < objects_.size()) putObject(index, GdiObject{});
}

void MetafilePlayer::saveDC() {
    if (saved_.size() < kMaxSaveDepth) saved_.push_back(dc_);
}

void MetafilePlayer::restoreDC(int relative) {
    // Negative: that many levels back; positive: an absolute level (1 = the first save).
    std::int64_t target =
        relative < 0 ? std::int64_t(saved_.size()) + relative : std::int64_t(relative) - 1;
    if (target < 0 || target >= std::int64_t(saved_.size())) return;
    // The clip comes back with its identity: the painter is handed it again only if it is not
    // the one it holds.
    dc_ = saved_[std::size_t(target)];
    saved_.resize(std::size_t(target));
}

void MetafilePlayer::scaleViewportExt(double xNum, double xDen, double yNum, double yDen) {
    if (xDen == 0 || yDen == 0) return;
    dc_.viewportExt = QPointF(dc_.viewportExt.x() * xNum / xDen, dc_.viewportExt.y() * yNum / yDen);
}

void MetafilePlayer::scaleWindowExt(double xNum, double xDen, double yNum, double yDen) {
    if (xDen == 0 || yDen == 0) return;
    dc_.windowExt = QPointF(dc_.windowExt.x() * xNum / xDen, dc_.windowExt.y() * yNum / yDen);
}

// --- resolving state -------------------------------------------------------------------------

QPen MetafilePlayer::resolvePen() const {
    const LogPen& lp = dc_.pen;
    if (lp.kind() == PS_NULL) return Qt::NoPen;
    const double scale = axisScale(logicalToOutput(), QPointF(1, 0));
    double width = lp.width * scale;
    const bool cosmetic = width < 1;
    if (cosmetic) width = 1;
    QPen pen(lp.color, width);
    pen.setCapStyle(valueIn(kPenCaps, lp.style & PS_ENDCAP_MASK, Qt::RoundCap));
    pen.setJoinStyle(valueIn(kPenJoins, lp.style & PS_JOIN_MASK, Qt::RoundJoin));
    // Dash lengths of thin pens are fixed in pixels, of wide pens proportional to the width.
    if (const auto thin = valueIn(kPenDashes, lp.kind(), std::span<const double>());
        !thin.empty()) {
        QList<qreal> pattern;
        for (double d : thin) pattern << (cosmetic ? d : std::max(d / 3, 0.5));
        pen.setDashPattern(pattern);
        if (!cosmetic) pen.setCapStyle(Qt::FlatCap);
    } else if (lp.kind() == PS_USERSTYLE) {
        const QList<qreal> pattern = userDashes(lp.dashes, scale, width);
        if (!pattern.isEmpty() && pattern.size() <= 32) pen.setDashPattern(pattern);
    }
    if (lp.brush) pen.setBrush(resolveBrush(*lp.brush));
    if (dc_.rop2 == R2_BLACK) pen.setColor(Qt::black);
    if (dc_.rop2 == R2_WHITE) pen.setColor(Qt::white);
    return pen;
}

QBrush MetafilePlayer::resolveBrush(const LogBrush& lb) const {
    switch (lb.style) {
        case BS_NULL:
            return Qt::NoBrush;
        case BS_HATCHED: {
            // HS_HORIZONTAL to HS_DIAGCROSS.
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
            if (lb.hatch <= HS_DIAGCROSS) return QBrush(lb.color, hatches[lb.hatch]);
            // The solid "hatches": the brush's own colour, the text colour, the background
            // colour (each plain and dithered; a true-colour surface needs no dithering).
            if (lb.hatch == HS_SOLIDTEXTCLR || lb.hatch == HS_DITHEREDTEXTCLR)
                return QBrush(dc_.textColor);
            if (lb.hatch == HS_SOLIDBKCLR || lb.hatch == HS_DITHEREDBKCLR)
                return QBrush(dc_.bkColor);
            return QBrush(lb.color);
        }
        case BS_PATTERN:
        case BS_DIBPATTERN:
        case BS_DIBPATTERNPT: {
            const QImage pattern = lb.largePattern ? largePattern(lb.largePattern) : lb.pattern;
            if (pattern.isNull()) return QBrush(lb.color);
            if (lb.monochrome && pattern.colorCount() == 2) {
                const QImage coloured = colouredPattern(pattern);
                return coloured.isNull() ? QBrush(lb.color) : QBrush(coloured);
            }
            return QBrush(pattern);
        }
        default:
            return QBrush(lb.color);
    }
}

// Held for the last large pattern used only, so that at most one is decoded at a time.
// (The cache holds the pattern's decoder, so that no other can take its place in memory.)
QImage MetafilePlayer::largePattern(const std::shared_ptr<const LogBrush::Decode>& decode) const {
    if (largePattern_.source != decode) {
        largePattern_ = {};
        largePattern_ = {decode, withinPatternSize((*decode)(budget_))};
    }
    return largePattern_.image;
}

// A two-colour pattern in the text and background colours, made again (a copy of the pattern,
// paid for) only when the pattern or the colours change. Null out of budget.
QImage MetafilePlayer::colouredPattern(const QImage& pattern) const {
    const QRgb text = dc_.textColor.rgb(), ground = dc_.bkColor.rgb();
    ColouredPattern& c = colouredPattern_;
    if (c.image.isNull() || c.source != pattern.cacheKey() || c.text != text ||
        c.ground != ground) {
        c = {};
        if (!budget_.charge(pattern.sizeInBytes() * PlayBudget::kCoveredPixel)) return {};
        QImage coloured = pattern;
        coloured.setColor(0, text);
        coloured.setColor(1, ground);
        c = {pattern.cacheKey(), text, ground, coloured};
    }
    return c.image;
}

// A line hatch in opaque mode fills the gaps between its lines with the background colour.
bool MetafilePlayer::laysBackground(const LogBrush& lb) const {
    return lb.style == BS_HATCHED && lb.hatch <= HS_DIAGCROSS && dc_.bkMode == OPAQUE;
}

QPainter::CompositionMode MetafilePlayer::penMode() const {
    // The binary raster operations; black, white and no operation are handled by
    // the callers (they need no source), copy is plain drawing.
    switch (dc_.rop2) {
        case R2_NOTMERGEPEN:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case R2_MASKNOTPEN:
            return QPainter::RasterOp_NotSourceAndDestination;
        case R2_NOTCOPYPEN:
            return QPainter::RasterOp_NotSource;
        case R2_MASKPENNOT:
            return QPainter::RasterOp_SourceAndNotDestination;
        case R2_NOT:
            return QPainter::RasterOp_NotDestination;
        case R2_XORPEN:
            return QPainter::RasterOp_SourceXorDestination;
        case R2_NOTMASKPEN:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case R2_MASKPEN:
            return QPainter::RasterOp_SourceAndDestination;
        case R2_NOTXORPEN:
            return QPainter::RasterOp_NotSourceXorDestination;
        case R2_MERGENOTPEN:
            return QPainter::RasterOp_NotSourceOrDestination;
        case R2_MERGEPENNOT:
            return QPainter::RasterOp_SourceOrNotDestination;
        case R2_MERGEPEN:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

void MetafilePlayer::applyClip() {
    if (dc_.clipId == appliedClipId_) return;
    appliedClipId_ = dc_.clipId;
    // The painter turns an outline into spans again each time it is handed one.
    if (dc_.clip) budget_.charge(std::int64_t(dc_.clip->elementCount()) * PlayBudget::kClipElement);
    backend_.setClip(dc_.clip);
}
