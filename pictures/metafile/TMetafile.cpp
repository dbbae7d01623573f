#include "pictures/metafile/TMetafile.h"

#include <QPainter>
#include <new>

#include "pictures/PictureWorker.h"
#include "pictures/StretchDraw.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"

namespace {
// What the show's paint does: the records played into a transparent image of just the part of
// the picture drawn at size that it shows. Work that every picture has let go of stops within a
// few milliseconds.
QImage playedFrame(const MetafileData& data, QSize size, const QRect& part,
                   const DisplayMetrics& display, const PictureTask& task) {
    QImage frame(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull()) return frame;
    frame.fill(Qt::transparent);
    QPainter canvas(&frame);
    canvas.translate(-part.topLeft());
    PainterBackend backend(canvas);
    playMetafile(data, backend, QRect(QPoint(0, 0), size), display,
                 [&task] { return task.abandoned(); });
    return frame;
}

// What a display-sized screen centred on a picture drawn at size shows of it, as the show
// places a picture larger than the screen.
QRect centredPart(QSize size, const DisplayMetrics& display) {
    const auto span = [](int length, int screen) {
        return length <= screen ? std::pair(0, length) : std::pair((length - screen) / 2, screen);
    };
    const auto [x, width] = span(size.width(), display.pixelsX);
    const auto [y, height] = span(size.height(), display.pixelsY);
    return QRect(x, y, width, height);
}
}  // namespace

void TMetafile::LoadFromBytes(std::shared_ptr<const FileContent> bytes) {
    auto data = readMetafile(std::move(bytes));
    size_ = metafilePixelSize(*data, display_);
    data_ = std::move(data);
    frame_.reset();
}

void TMetafile::prepare(QSize drawSize) {
    if (!data_ || drawSize.isEmpty()) return;
    prepared_ = true;
    // A frame larger than the display would cost more than the part a draw can show.
    prepareFrame(drawSize, centredPart(drawSize, display_));
}

void TMetafile::prepareFrame(QSize drawSize, const QRect& part) {
    if (frame_ && frameSize_ == drawSize && framePart_ == part) return;
    frameSize_ = drawSize;
    framePart_ = part;
    frame_ = std::make_shared<PreparedResult<QImage>>(
        [data = data_, drawSize, part, display = display_](const PictureTask& task) {
            return playedFrame(*data, drawSize, part, display, task);
        });
    PictureWorker::submit(frame_);
}

void TMetafile::discardPrepared() { frame_.reset(); }

void TMetafile::Draw(QPainter& canvas, const QRect& rect) {
    if (!data_) return;
    // A frame stands in for playing only where it lands on device pixels one to one.
    const bool plain = canvas.deviceTransform().type() <= QTransform::TxTranslate &&
                       canvas.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QRect needed = plain ? visiblePart(canvas, rect).translated(-rect.topLeft()) : QRect();
    if (plain && prepared_ && needed.isEmpty()) return;
    if (plain && frame_ && rect.size() == frameSize_ && framePart_.contains(needed)) {
        QImage frame;
        try {
            frame = frame_->get();
        } catch (const std::bad_alloc&) {
            // No frame: playing live below costs no extra memory.
        }
        if (!frame.isNull()) {
            canvas.drawImage(rect.topLeft() + framePart_.topLeft(), frame);
            return;
        }
    } else if (plain && prepared_ && PictureWorker::enabled()) {
        // Not covered (a new size or a part not seen before): played ahead too, and drawn once
        // that has ended, rather than holding up this thread.
        prepareFrame(rect.size(), needed);
        return;
    }
    PainterBackend backend(canvas);
    playMetafile(*data_, backend, rect, display_);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }
