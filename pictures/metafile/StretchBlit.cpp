#include "pictures/metafile/StretchBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The source pixels one destination pixel takes along an axis: [from, to), empty when they lie
// beyond the bitmap.
struct Span {
    int from = 0, to = 0;
};

// Destination pixels first .. first + count - 1 of length along an axis whose source runs from
// start over extent pixels (extent > 0). Each keeps the source pixel under its centre; shrinking
// with combine, it also takes the source pixels dropped between its own and the one before, so
// that every source pixel counts once.
std::vector<Span> spans(double start, double extent, int length, bool mirror, int first, int count,
                        int limit, bool combine) {
    std::vector<Span> out(std::size_t(std::max(count, 0)));
    // A source position as an index, held to -1 .. limit: beyond the bitmap on either side.
    const auto index = [limit](double position) {
        return int(std::clamp(std::floor(position), -1.0, double(limit)));
    };
    const auto centre = [&](int j) { return index(start + (double(j) + 0.5) * extent / length); };
    const bool shrinking = combine && extent > length;
    for (int k = 0; k < count; ++k) {
        const int j = mirror ? length - 1 - (first + k) : first + k;
        const int kept = centre(j);
        int from = kept;
        if (shrinking) from = j > 0 ? centre(j - 1) + 1 : index(start);
        from = std::clamp(from, 0, limit);
        out[std::size_t(k)] = {from, std::clamp(kept + 1, from, limit)};
    }
    return out;
}

// The bitmap's rows as 32-bit pixels with alpha, one at a time.
class SourceRows {
public:
    explicit SourceRows(const QImage& image) : image_(image) {
        switch (image_.format()) {
            case QImage::Format_RGB32:
            case QImage::Format_ARGB32:
            case QImage::Format_RGB888:
                break;
            case QImage::Format_Indexed8:
                palette_ = image_.colorTable();
                palette_.resize(256, 0);  // indexes past the table show black
                for (QRgb& c : palette_) c |= 0xff000000u;
                break;
            default:
                image_ = image_.convertToFormat(QImage::Format_ARGB32);
        }
        row_.resize(std::size_t(image_.width()));
    }
    bool isNull() const { return image_.isNull(); }

    const QRgb* row(int y) {
        const std::uint8_t* in = image_.constScanLine(y);
        const int w = image_.width();
        switch (image_.format()) {
            case QImage::Format_ARGB32:
                return reinterpret_cast<const QRgb*>(in);
            case QImage::Format_RGB32:
                for (int x = 0; x < w; ++x)
                    row_[std::size_t(x)] = reinterpret_cast<const QRgb*>(in)[x] | 0xff000000u;
                break;
            case QImage::Format_RGB888:
                for (int x = 0; x < w; ++x, in += 3)
                    row_[std::size_t(x)] =
                        0xff000000u | QRgb(in[0]) << 16 | QRgb(in[1]) << 8 | QRgb(in[2]);
                break;
            default:  // Indexed8
                for (int x = 0; x < w; ++x) row_[std::size_t(x)] = palette_[in[x]];
        }
        return row_.data();
    }

private:
    QImage image_;
    QList<QRgb> palette_;
    std::vector<QRgb> row_;
};

}  // namespace

QImage stretchBlit(const QImage& image, const StretchedPart& blit, int mode) {
    const QRect part = blit.part & QRect(QPoint(0, 0), blit.size);
    if (image.isNull() || part.isEmpty()) return {};
    QImage out(part.size(), QImage::Format_ARGB32);
    SourceRows source(image);
    if (out.isNull() || source.isNull()) return {};
    const bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK;
    const bool dark = mode == BLACKONWHITE;
    // A source that runs backwards mirrors the destination.
    const QRectF from = blit.source.normalized();
    const bool mirrorX = blit.mirrorX != (blit.source.width() < 0);
    const bool mirrorY = blit.mirrorY != (blit.source.height() < 0);
    if (!std::isfinite(from.left()) || !std::isfinite(from.top()) || !std::isfinite(from.width()) ||
        !std::isfinite(from.height()) || from.width() <= 0 || from.height() <= 0)
        return {};
    const std::vector<Span> columns = spans(from.left(), from.width(), blit.size.width(), mirrorX,
                                            part.left(), part.width(), image.width(), combine);
    const std::vector<Span> rows = spans(from.top(), from.height(), blit.size.height(), mirrorY,
                                         part.top(), part.height(), image.height(), combine);
    const std::size_t width = columns.size();
    std::vector<QRgb> accumulated(width);
    std::vector<char> seen(width);
    for (int y = 0; y < part.height(); ++y) {
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(y));
        const Span r = rows[std::size_t(y)];
        if (y > 0 && r.from == rows[std::size_t(y) - 1].from &&
            r.to == rows[std::size_t(y) - 1].to) {
            std::memcpy(target, out.constScanLine(y - 1), width * sizeof(QRgb));
            continue;
        }
        std::fill(seen.begin(), seen.end(), 0);
        for (int sy = r.from; sy < r.to; ++sy) {
            const QRgb* in = source.row(sy);
            for (std::size_t x = 0; x < width; ++x) {
                const Span c = columns[x];
                for (int sx = c.from; sx < c.to; ++sx) {
                    const QRgb pixel = in[sx];
                    if (!seen[x])
                        accumulated[x] = pixel;
                    else
                        accumulated[x] = dark ? accumulated[x] & pixel : accumulated[x] | pixel;
                    seen[x] = 1;
                }
            }
        }
        for (std::size_t x = 0; x < width; ++x) target[x] = seen[x] ? accumulated[x] : 0;
    }
    return out;
}
