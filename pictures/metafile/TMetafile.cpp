#include "pictures/metafile/TMetafile.h"

#include <QPainter>
#include <new>

#include "pictures/PictureWorker.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"

namespace {
// What the show's paint does: the records played into a transparent image of just the picture.
// Work that every picture has let go of stops within a few milliseconds.
QImage playedFrame(const MetafileData& data, QSize size, const DisplayMetrics& display,
                   const PictureTask& task) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull()) return frame;
    frame.fill(Qt::transparent);
    QPainter canvas(&frame);
    PainterBackend backend(canvas);
    playMetafile(data, backend, QRect(QPoint(0, 0), size), display,
                 [&task] { return task.Abandoned(); });
    return frame;
}
}  // namespace

void TMetafile::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    auto data = ReadMetafile(std::move(bytes));
    size_ = metafilePixelSize(*data, display_);
    data_ = std::move(data);
    frame_.reset();
}

void TMetafile::Prepare(QSize drawSize) {
    // A frame larger than the display would cost more than the part a draw can show.
    if (!data_ || drawSize.isEmpty() || drawSize.width() > display_.pixelsX ||
        drawSize.height() > display_.pixelsY || (frame_ && frameSize_ == drawSize))
        return;
    frameSize_ = drawSize;
    frame_ = std::make_shared<PreparedResult<QImage>>(
        [data = data_, drawSize, display = display_](const PictureTask& task) {
            return playedFrame(*data, drawSize, display, task);
        });
    PictureWorker::Submit(frame_);
}

void TMetafile::DiscardPrepared() { frame_.reset(); }

void TMetafile::Draw(QPainter& canvas, const QRect& rect) {
    if (!data_) return;
    // The frame stands in for playing only where it lands on device pixels one to one.
    if (frame_ && rect.size() == frameSize_ &&
        canvas.deviceTransform().type() <= QTransform::TxTranslate &&
        canvas.compositionMode() == QPainter::CompositionMode_SourceOver) {
        QImage frame;
        try {
            frame = frame_->Get();
        } catch (const std::bad_alloc&) {
            // No frame: playing live below costs no extra memory.
        }
        if (!frame.isNull()) {
            canvas.drawImage(rect.topLeft(), frame);
            return;
        }
    }
    PainterBackend backend(canvas);
    playMetafile(*data_, backend, rect, display_);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }
