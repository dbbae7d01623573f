#include "pictures/metafile/PainterBackend.h"

#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "pictures/metafile/ThinLines.h"

namespace {

// A bitmap covers whole pixels, as the system's blits do: an unrotated target is stretched to
// the output pixels its edges round to, so that it leaves no half-covered seam at its edges.
// Each axis keeps its direction, whichever way the target and the mapping run.
QTransform toWholePixels(const QRectF& target, const QTransform& toOutput) {
    if (toOutput.type() > QTransform::TxScale || target.width() == 0 || target.height() == 0)
        return toOutput;
    struct Axis {
        double scale, offset;
    };
    const auto whole = [](double from, double to, double scale, double offset) {
        const double a = std::round(from * scale + offset), b = std::round(to * scale + offset);
        const double s = (b - a) / (to - from);
        return Axis{s, a - s * from};
    };
    const Axis x = whole(target.left(), target.right(), toOutput.m11(), toOutput.dx());
    const Axis y = whole(target.top(), target.bottom(), toOutput.m22(), toOutput.dy());
    return QTransform(x.scale, 0, 0, y.scale, x.offset, y.offset);
}

// Every point moved by offset across and down, first rounded to a whole pixel where the system
// rounds it (its compatible mode).
QPainterPath moved(QPainterPath path, double offset, bool wholePixels) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const double x = wholePixels ? std::floor(e.x + 0.5) : e.x;
        const double y = wholePixels ? std::floor(e.y + 0.5) : e.y;
        path.setElementPositionAt(i, x + offset, y + offset);
    }
    return path;
}

// The pixels a pen covers are those whose centres lie within half its width of its line, where
// the system's pixel centres are at whole coordinates: its line runs half a pixel further right
// and down than the painter's. The compatible mode first rounds the points to whole pixels;
// there a line of an odd width is centred on a pixel and one of an even width on a pixel's
// top-left corner, covering one pixel fewer to the right and below than to the left and above.
QPainterPath onSystemPixels(const QPainterPath& path, double penWidth, bool wholePixels) {
    const bool evenOnWholePixels = wholePixels && std::fmod(penWidth, 2) == 0;
    return moved(path, evenOnWholePixels ? 0 : 0.5, wholePixels);
}

// A fill covers the pixels whose centres, at whole coordinates on the system, lie inside it, a
// centre on its top or left edge included and one on its bottom or right edge not: moved by a
// hair under half a pixel, the outline puts those centres where the painter samples, at half
// coordinates, and keeps the system's choice on the edges.
QPainterPath onSystemPixelCentres(const QPainterPath& path, bool wholePixels) {
    return moved(path, 0.5 - 1.0 / 64, wholePixels);
}

}  // namespace

PainterBackend::PainterBackend(QPainter& painter) : painter_(painter) {
    painter_.save();
    base_ = painter_.transform();
    // The device, and the caller's own clip, bound what can be seen.
    if (const QPaintDevice* d = painter_.device())
        visible_ = base_.inverted().mapRect(
            QRectF(0, 0, d->width() * d->devicePixelRatio(), d->height() * d->devicePixelRatio()));
    if (painter_.hasClipping()) visible_ &= painter_.clipBoundingRect();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
}

PainterBackend::~PainterBackend() { painter_.restore(); }

namespace {

// A clip of many whole-pixel rectangles, as regions come, in the order a region lists them:
// set as a region, which the painter takes in linear time, where as an outline it would be
// rasterised with smoothed edges.
std::optional<QRegion> asPixelRects(const QPainterPath& clip) {
    if (clip.elementCount() < 64 || clip.elementCount() % 5) return std::nullopt;
    std::vector<QRect> rects;
    rects.reserve(std::size_t(clip.elementCount() / 5));
    for (int i = 0; i < clip.elementCount(); i += 5) {
        const auto e = clip.elementAt(i), f = clip.elementAt(i + 2);
        if (!e.isMoveTo() || e.x != std::floor(e.x) || e.y != std::floor(e.y) ||
            f.x != std::floor(f.x) || f.y != std::floor(f.y) || std::abs(e.x) > 1e9 ||
            std::abs(e.y) > 1e9 || std::abs(f.x) > 1e9 || std::abs(f.y) > 1e9)
            return std::nullopt;
        const QRect r(QPoint(int(e.x), int(e.y)), QPoint(int(f.x) - 1, int(f.y) - 1));
        if (!rects.empty()) {
            const QRect& last = rects.back();
            const bool banded =
                r.top() > last.bottom() ||
                (r.top() == last.top() && r.bottom() == last.bottom() && r.left() > last.right());
            if (!banded) return std::nullopt;
        }
        rects.push_back(r);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

}  // namespace

QRectF PainterBackend::visibleArea() const { return visible_; }

void PainterBackend::setClip(const std::optional<QPainterPath>& clip) {
    if (!clip)
        painter_.setClipping(false);
    else if (const auto region = asPixelRects(*clip))
        painter_.setClipRegion(*region);
    else
        painter_.setClipPath(*clip);
}

void PainterBackend::drawPath(const QPainterPath& path, const QPen& givenPen, const QBrush& brush,
                              QPainter::CompositionMode mode, bool antialias) {
    // The system's pens are a whole number of pixels wide (QPen refuses widths from 2^23 on).
    QPen pen = givenPen;
    if (pen.widthF() > 1 && pen.widthF() < double(1 << 23)) pen.setWidthF(std::round(pen.widthF()));
    painter_.setCompositionMode(mode);
    // A fill covers the whole pixels the system covers, never smoothed, from the whole pixels its
    // points round to in either kind of metafile: fills that meet along an edge, as the bands of
    // a gradient and the tiles of a drawing do, leave no seam between them, and small shapes keep
    // their solid pixels where the system puts them (slivers thinner than a pixel included).
    if (pen.style() == Qt::NoPen && brush.style() != Qt::NoBrush &&
        mode < QPainter::RasterOp_SourceOrDestination) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(brush);
        painter_.drawPath(onSystemPixelCentres(path, true));
        return;
    }
    // Raster operations combine whole pixels: partial coverage at the edges would leave seams
    // where a file draws a shape twice to cancel it out (exclusive-or, mask, exclusive-or).
    painter_.setRenderHint(QPainter::Antialiasing,
                           antialias && mode < QPainter::RasterOp_SourceOrDestination);
    // A thin pen covers the pixels to the right of and below its line, on the whole pixels its
    // points round to, as on the system's own displays; centred on the line, antialiasing would
    // smear it over two half-lit rows. A wide pen is placed on the pixels as the system places
    // it (above). The fill goes onto the same pixels as its outline, so that it neither shows
    // outside the outline nor leaves a gap inside it along a slope.
    if (pen.style() != Qt::NoPen && pen.widthF() < double(1 << 23)) {
        const bool thin = pen.widthF() <= 1;
        const bool wholePixels = thin || wholePixelLines_;
        if (brush.style() != Qt::NoBrush) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(brush);
            painter_.drawPath(onSystemPixelCentres(path, wholePixels));
        }
        if (thin && drawThinLines(path, pen)) return;
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(onSystemPixels(path, thin ? 1 : pen.widthF(), wholePixels));
        return;
    }
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
}

// A solid pen one pixel wide draws its straight lines on the pixels the system's line stepping
// lights, from the whole pixels its points round to, never smoothed. Curves keep the smoothed
// outline: the system steps them by rules of their own, which flattened curves do not follow.
bool PainterBackend::drawThinLines(const QPainterPath& path, const QPen& pen) {
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        !painter_.transform().isIdentity())
        return false;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo()) return false;
    // Points beyond this are left to the painter, which bounds them itself; within it the line
    // stepping's products stay far inside 64 bits.
    constexpr double far = 1 << 29;
    const auto pixel = [](QPointF p) {
        return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
    };
    const QRect bounds = visible_.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    for (const QPolygonF& figure : figures)
        for (const QPointF& p : figure)
            if (!(std::abs(p.x()) < far && std::abs(p.y()) < far)) return false;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pen.brush());
    // The runs go to the painter in batches, so that a long outline holds little memory.
    constexpr std::size_t batch = 4096;
    std::vector<QRect> runs;
    const auto flush = [&] {
        painter_.drawRects(runs.data(), int(runs.size()));
        runs.clear();
    };
    for (const QPolygonF& figure : figures)
        for (qsizetype i = 1; i < figure.size(); ++i) {
            appendThinLine(pixel(figure[i - 1]), pixel(figure[i]), bounds, runs);
            if (runs.size() >= batch) flush();
        }
    flush();
    return true;
}

namespace {

// Text edges blend with the ground through a gamma, as the system smooths its text: dark text on
// a light ground comes out lighter and thinner than a straight blend of its coverage makes it.
struct GammaTables {
    static constexpr double gamma = 2.2;
    std::array<float, 256> toLinear;
    std::array<std::uint8_t, 4097> fromLinear;
    GammaTables() {
        for (int i = 0; i < 256; ++i) toLinear[i] = float(std::pow(i / 255.0, gamma));
        for (int i = 0; i <= 4096; ++i)
            fromLinear[i] = std::uint8_t(std::lround(255 * std::pow(i / 4096.0, 1 / gamma)));
    }
    std::uint8_t blend(int ground, int ink, float coverage) const {
        const float linear = toLinear[ink] * coverage + toLinear[ground] * (1 - coverage);
        return fromLinear[std::clamp(int(linear * 4096 + 0.5f), 0, 4096)];
    }
};

const GammaTables& gammaTables() {
    static const GammaTables tables;
    return tables;
}

// One pixel's gamma blend, from its ground and the straight blend drawn on it. Text lies mostly
// on one ground, where the result depends on a single channel: it is kept for each value.
class GammaBlend {
public:
    explicit GammaBlend(QRgb ink) : ink_{qRed(ink), qGreen(ink), qBlue(ink)} {}

    QRgb operator()(QRgb under, QRgb drawn) {
        if (under != ground_) setGround(under);
        if (span_ == 0) return drawn;
        const int level = channel(drawn, widest_);
        if (!known_[level]) {
            const GammaTables& tables = gammaTables();
            const float c =
                std::clamp(float(level - channel(under, widest_)) / float(span_), 0.0f, 1.0f);
            results_[level] =
                qRgb(tables.blend(qRed(under), ink_[0], c), tables.blend(qGreen(under), ink_[1], c),
                     tables.blend(qBlue(under), ink_[2], c));
            known_[level] = true;
        }
        return results_[level];
    }

private:
    static int channel(QRgb pixel, int k) { return int(pixel >> (16 - 8 * k)) & 0xff; }
    void setGround(QRgb under) {
        ground_ = under;
        widest_ = 0;
        for (int k = 1; k < 3; ++k)
            if (std::abs(ink_[k] - channel(under, k)) >
                std::abs(ink_[widest_] - channel(under, widest_)))
                widest_ = k;
        span_ = ink_[widest_] - channel(under, widest_);
        known_.fill(false);
    }

    int ink_[3];
    QRgb ground_ = 0;  // never an opaque ground: the first one sets up
    int widest_ = 0, span_ = 0;
    std::array<bool, 256> known_{};
    std::array<QRgb, 256> results_{};
};

// Ground the picture leaves transparent is met only where the picture is shown. Ink is made to
// be read against a ground that contrasts with it, so its coverage there is the one that blends
// through the gamma over white for dark ink (over any ground, for black ink), over black for
// light ink.
class UnseenGroundBlend {
public:
    explicit UnseenGroundBlend(QRgb ink) : ink_(ink), grey_(qGray(ink)) {}

    QRgb operator()(QRgb drawn) {
        const int coverage = qAlpha(drawn);
        if (!known_[coverage]) {
            const GammaTables& tables = gammaTables();
            const float c = coverage / 255.0f;
            const double alpha = grey_ < 128
                                     ? (255 - tables.blend(255, grey_, c)) / double(255 - grey_)
                                     : tables.blend(0, 255, c) / 255.0;
            const int a = std::clamp(int(std::lround(alpha * 255)), 0, 255);
            results_[coverage] =
                qRgba(qRed(ink_) * a / 255, qGreen(ink_) * a / 255, qBlue(ink_) * a / 255, a);
            known_[coverage] = true;
        }
        return results_[coverage];
    }

private:
    QRgb ink_;
    int grey_;
    std::array<bool, 256> known_{};
    std::array<QRgb, 256> results_{};
};

// The painter has laid the ink straight over the ground (a copy of area as it was before): each
// pixel's coverage is read back from how far it moved towards the ink, and blended again through
// the gamma. Ground that is partly transparent keeps the straight blend.
void blendThroughGamma(QImage& image, const QRect& area, const QImage& ground, QRgb ink) {
    GammaBlend blend(ink);
    UnseenGroundBlend unseen(ink);
    const QRgb solid = ink | 0xff000000u;
    for (int y = 0; y < area.height(); ++y) {
        const QRgb* before = reinterpret_cast<const QRgb*>(ground.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y + area.y())) + area.x();
        for (int x = 0; x < area.width(); ++x) {
            // Most of the area is bare ground: runs of it are passed over a block at a time.
            constexpr int block = 32;
            if (x % block == 0 && x + block <= area.width() &&
                std::memcmp(before + x, out + x, block * sizeof(QRgb)) == 0) {
                x += block - 1;
                continue;
            }
            const QRgb under = before[x], drawn = out[x];
            if (drawn == under || drawn == solid) continue;
            if (under == 0)
                out[x] = unseen(drawn);
            else if (qAlpha(under) == 255)
                out[x] = blend(under, drawn);
        }
    }
}

// The image the painter draws on, when the text can be blended onto its pixels.
QImage* blendableImage(QPainter& painter, const QColor& ink) {
    if (painter.device()->devType() != QInternal::Image || ink.alpha() != 255) return nullptr;
    auto* image = static_cast<QImage*>(painter.device());
    const QImage::Format format = image->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
               ? image
               : nullptr;
}

// The length of a run of placed glyphs: its cells, or the glyphs' own advances.
double runLength(const TextRun& run) {
    if (!run.advances.empty())
        return std::accumulate(run.advances.begin(), run.advances.end(), 0.0);
    double length = 0;
    for (const QGlyphRun& glyphs : run.glyphs) {
        const QList<QPointF> positions = glyphs.positions();
        const QList<QPointF> advances =
            glyphs.rawFont().advancesForGlyphIndexes(glyphs.glyphIndexes());
        for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i)
            length = std::max(length, positions[i].x() + advances[i].x());
    }
    return length;
}

// Text this tall on the output is drawn as outlines. Qt draws outline fonts from this size on
// that way too, but glyphs without outlines to scale (the boxes of a script that no face here
// has) from images made at their size, cached with the font: a glyph thousands of pixels tall
// takes hundreds of megabytes there, kept as long as the font is.
constexpr double kLargestImagedGlyph = 256;

bool drawnAsOutlines(const QPainter& painter, const QFont& font) {
    return font.pixelSize() * std::sqrt(std::abs(painter.transform().determinant())) >
           kLargestImagedGlyph;
}

// The box Qt draws for a character that no face has: a line one pixel wide, two pixels inside
// the glyph's cell.
QPainterPath standInBox(const QRectF& cell) {
    const QRectF outer = cell.adjusted(2, 2, -2, -2);
    QPainterPath box;
    box.addRect(outer);
    if (outer.width() > 2 && outer.height() > 2) {
        QPainterPath inside;
        inside.addRect(outer.adjusted(1, 1, -1, -1));
        box.addPath(inside.toReversed());  // a hole under either fill rule
    }
    return box;
}

// The run's glyphs (and, for text, its lines) as one outline, filled as Qt fills glyph outlines.
void fillOutlines(QPainter& painter, const TextRun& run, const QColor& color) {
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    if (run.glyphs.empty()) outlines.addText(QPointF(0, 0), run.font, run.text);
    for (const QGlyphRun& glyphs : run.glyphs) {
        const QRawFont raw = glyphs.rawFont();
        const QList<quint32> indexes = glyphs.glyphIndexes();
        const QList<QPointF> positions = glyphs.positions();
        // Qt's stand-in for characters that no face here has (a face without a size of its
        // own) has no outlines: a glyph of it would be traced from an image made at its size, at
        // a cost that grows with its area. Its glyphs are drawn as the box that image holds.
        const bool boxes = raw.pixelSize() <= 0;
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            if (boxes)
                outlines.addPath(standInBox(raw.boundingRect(indexes[i]).translated(positions[i])));
            else
                outlines.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
        }
    }
    if (painter.testRenderHint(QPainter::TextAntialiasing) &&
        !(run.font.styleStrategy() & QFont::NoAntialias))
        painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outlines, color);
}

void drawRun(QPainter& painter, const TextRun& run, const QColor& color) {
    painter.setFont(run.font);
    painter.setPen(color);
    const bool outlines = drawnAsOutlines(painter, run.font);
    if (outlines) fillOutlines(painter, run, color);
    if (run.glyphs.empty()) {
        if (!outlines) painter.drawText(QPointF(0, 0), run.text);
        return;
    }
    for (const QGlyphRun& glyphs : run.glyphs) {
        // QPainter reads before the start of an empty run.
        if (!outlines && !glyphs.glyphIndexes().isEmpty())
            painter.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    // Underline and strike-out run the whole length of the run, bars of whole pixels as the
    // system fills them. (QPainter would draw a glyph run's own lines displaced by the painter's
    // translation.)
    if (!run.font.underline() && !run.font.strikeOut()) return;
    const QFontMetricsF metrics(run.font);
    const double length = std::round(runLength(run));
    const double thickness = std::max(1.0, std::round(metrics.lineWidth()));
    const auto bar = [&](double centre) {
        painter.fillRect(QRectF(0, std::round(centre - thickness / 2), length, thickness), color);
    };
    if (run.font.underline()) bar(metrics.underlinePos());
    if (run.font.strikeOut()) bar(-metrics.strikeOutPos());
}

// The output pixels the run may touch, within the image.
QRect runArea(const TextRun& run, const QTransform& toOutput, const QRect& bounds) {
    const QFontMetricsF metrics(run.font);
    QRectF local;
    if (run.glyphs.empty()) {
        local = metrics.boundingRect(run.text);
    } else {
        for (const QGlyphRun& glyphs : run.glyphs) local |= glyphs.boundingRect();
    }
    // Underline and strike-out reach beyond the glyphs' own boxes.
    local |= QRectF(local.left(), -metrics.ascent(), local.width(),
                    metrics.ascent() + metrics.descent() + metrics.lineWidth());
    // Worked out in floating point: a run far off the image lies beyond the range of int.
    const QRectF area = toOutput.mapRect(local).adjusted(-2, -2, 2, 2);
    if (!std::isfinite(area.left()) || !std::isfinite(area.right()) || !std::isfinite(area.top()) ||
        !std::isfinite(area.bottom()))
        return {};
    return area.intersected(QRectF(bounds)).toAlignedRect().intersected(bounds);
}

}  // namespace

void PainterBackend::drawText(const TextRun& run) {
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (run.background) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(run.backgroundColor);
        painter_.drawPolygon(*run.background);
    }
    painter_.save();
    // Text starts on a whole pixel, as the system's reference points are whole pixels.
    painter_.translate(std::round(run.origin.x()), std::round(run.origin.y()));
    painter_.rotate(-run.angle);
    QImage* image = blendableImage(painter_, run.color);
    if (!image) {
        drawRun(painter_, run, run.color);
        painter_.restore();
        return;
    }
    const QRect area = runArea(run, painter_.transform(), image->rect());
    // (An empty rectangle would copy the whole image.)
    const QImage ground = area.isEmpty() ? QImage() : image->copy(area);
    drawRun(painter_, run, run.color);
    if (!area.isEmpty()) blendThroughGamma(*image, area, ground, run.color.rgb());
    painter_.restore();
}

void PainterBackend::drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                               const QTransform& toOutput, QPainter::CompositionMode mode,
                               bool smooth) {
    painter_.save();
    painter_.setCompositionMode(mode);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // QPainter draws into a normalised rectangle only: a target that runs right to left or
    // bottom to top is drawn normalised and mirrored back onto itself.
    const QRectF upright = target.normalized();
    const bool mirrorX = target.width() < 0, mirrorY = target.height() < 0;
    const QTransform mirror(mirrorX ? -1 : 1, 0, 0, mirrorY ? -1 : 1,
                            mirrorX ? upright.left() + upright.right() : 0,
                            mirrorY ? upright.top() + upright.bottom() : 0);
    painter_.setTransform(mirror * toWholePixels(target, toOutput) * base_);
    painter_.drawImage(upright, image, source);
    painter_.restore();
}
