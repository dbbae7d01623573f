#include "pictures/metafile/RecordingBackend.h"

#include <cmath>

namespace {

QString num(double v) { return QString::number(std::lround(v)); }

QString rect(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

QString color(const QColor& c) { return c.name(QColor::HexRgb); }

// The path's points, figure by figure: "M x,y L x,y C ..." (curves by their end points).
QString points(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const char* tag = e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : nullptr;
        if (!tag) continue;  // curve control data
        if (e.isCurveTo()) {
            if (i + 2 >= path.elementCount()) break;
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << QStringLiteral("C%1,%2").arg(num(end.x), num(end.y));
            i += 2;
            continue;
        }
        parts << QStringLiteral("%1%2,%3").arg(QLatin1String(tag), num(e.x), num(e.y));
    }
    return parts.join(' ');
}

}  // namespace

QRectF RecordingBackend::visibleArea() const { return visible_; }

void RecordingBackend::setClip(const std::optional<QPainterPath>& clip) {
    trace_ << (clip ? QStringLiteral("clip %1").arg(rect(clip->boundingRect()))
                    : QStringLiteral("clip none"));
}

void RecordingBackend::drawPath(const QPainterPath& path, const QPen& pen, const QBrush& brush,
                                QPainter::CompositionMode mode, bool antialias) {
    QString line = QStringLiteral("path %1").arg(points(path));
    if (pen.style() != Qt::NoPen) {
        line += QStringLiteral(" pen %1 w%2").arg(color(pen.color()), num(pen.widthF()));
        if (pen.brush().style() > Qt::SolidPattern)
            line += QStringLiteral(" style%1").arg(int(pen.brush().style()));
    }
    if (brush.style() != Qt::NoBrush) line += QStringLiteral(" fill %1").arg(color(brush.color()));
    if (brush.style() > Qt::SolidPattern)
        line += QStringLiteral(" style%1").arg(int(brush.style()));
    if (path.fillRule() == Qt::WindingFill) line += QStringLiteral(" winding");
    if (mode != QPainter::CompositionMode_SourceOver)
        line += QStringLiteral(" mode%1").arg(int(mode));
    if (!antialias) line += QStringLiteral(" aliased");
    trace_ << line;
}

void RecordingBackend::drawText(const TextRun& run) {
    QString line = QStringLiteral("text \"%1\" at %2,%3 size %4 %5")
                       .arg(run.text, num(run.origin.x()), num(run.origin.y()),
                            QString::number(run.font.pixelSize()), color(run.color));
    if (run.angle != 0) line += QStringLiteral(" angle %1").arg(num(run.angle));
    if (run.text.isEmpty() && !run.glyphs.empty()) {
        QStringList glyphs;
        for (const QGlyphRun& g : run.glyphs)
            for (quint32 index : g.glyphIndexes()) glyphs << QString::number(index);
        line += QStringLiteral(" glyphs %1").arg(glyphs.join(','));
    }
    if (!run.advances.empty()) {
        QStringList adv;
        for (double a : run.advances) adv << num(a);
        line += QStringLiteral(" dx %1").arg(adv.join(','));
    }
    if (run.background)
        line += QStringLiteral(" bk %1 %2")
                    .arg(color(run.backgroundColor), rect(run.background->boundingRect()));
    trace_ << line;
}

void RecordingBackend::drawImage(const QImage& image, const QRectF& source, const QRectF& target,
                                 const QTransform& toOutput, QPainter::CompositionMode mode,
                                 bool smooth) {
    QString line = QStringLiteral("image %1x%2 src %3 to %4")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(rect(source), rect(toOutput.mapRect(target)));
    if (mode != QPainter::CompositionMode_SourceOver)
        line += QStringLiteral(" mode%1").arg(int(mode));
    if (smooth) line += QStringLiteral(" smooth");
    trace_ << line;
}
