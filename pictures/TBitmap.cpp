#include "pictures/TBitmap.h"

#include <QPainter>

#include "pictures/BmpFileReader.h"
#include "pictures/PictureWorker.h"
#include "pictures/SharedBitmaps.h"
#include "pictures/StretchDraw.h"

// The pixels and the file may be this picture's alone, and large.
TBitmap::~TBitmap() {
    PictureWorker::releaseLater(std::move(decoded_));
    PictureWorker::releaseLater(std::move(frame_));
    PictureWorker::releaseLater(std::move(source_));
}

void TBitmap::LoadFromBytes(std::shared_ptr<const FileContent> bytes) {
    const ByteSpan file = bytes ? ByteSpan(*bytes) : ByteSpan();
    std::shared_ptr<const DecodedBitmap> known = SharedBitmaps::find(file);
    DibReader::Result header;
    if (!known) {
        header = BmpFileReader::inspect(file, kImageLimits);
        DibReader::raise(header);
    }
    decode_.reset();
    frame_.reset();
    decoded_ = std::move(known);
    taken_ = decoded_ || file.empty();
    if (decoded_) {
        size_ = decoded_->image.size();
        bitsPerPixel_ = decoded_->bitsPerPixel;
    } else {
        size_ = QSize(int(header.header.width), int(header.header.height));
        bitsPerPixel_ = header.header.bitCount;
    }
    source_.reset();
    if (taken_) return;
    source_ = std::make_shared<Source>();
    source_->bytes = std::move(bytes);
    // Made now, so that copies share it (and its pixels) whoever decodes first.
    decode_ = newDecode(QSize());
}

std::shared_ptr<TBitmap::Decode> TBitmap::newDecode(QSize frameSize) const {
    // The task holds its own references: it may outlive this picture on the worker.
    std::shared_ptr<const FileContent> file;
    {
        const std::lock_guard lock(source_->mutex);
        file = source_->bytes;
    }
    return std::make_shared<Decode>([source = source_, bytes = std::move(file),
                                     frameSize](const PictureTask& task) mutable {
        Outcome outcome;
        // A copy of the same small file decoded meanwhile (a repeated slide) is shared.
        outcome.decoded = SharedBitmaps::find(*bytes);
        if (!outcome.decoded) {
            // A decode left behind (Esc, say) stops within a few megabytes of rows. The file
            // stays with the picture, for nobody has its pixels; what the worker held is freed
            // elsewhere, so that the next slide's work need not wait for that.
            DibReader::Result result =
                BmpFileReader::decode(*bytes, kImageLimits, [&task] { return task.abandoned(); });
            if (result.failure == DecodeKind::Stopped) {
                PictureWorker::releaseLater(
                    std::make_shared<const QImage>(std::move(result.image)));
                PictureWorker::releaseLater(std::move(bytes));
                PictureWorker::releaseLater(std::move(source));
                return outcome;
            }
            if (result.ok() && !result.image.isNull())
                outcome.decoded =
                    SharedBitmaps::add(bytes, std::move(result.image), result.header.bitCount);
            result.image = QImage();
            outcome.failure = std::move(result);
        }
        if (outcome.decoded && !frameSize.isEmpty())
            outcome.frame = stretchedBitmap(outcome.decoded->image, frameSize);
        const std::lock_guard lock(source->mutex);
        source->decoded = true;
        source->bytes.reset();
        return outcome;
    });
}

void TBitmap::prepare(QSize drawSize) {
    if (taken_ || (decode_ && (decode_->pending() || decode_->finished()))) return;
    // A frame only where it is smaller than the bitmap and no larger than the display: at
    // natural size the draw copies just the visible part of the bitmap anyway.
    const bool smaller = drawSize.width() < size_.width() || drawSize.height() < size_.height();
    const bool fits = drawSize.width() <= display_.pixelsX && drawSize.height() <= display_.pixelsY;
    const bool frame =
        smaller && fits && !stretchDrawAverages(display_.bitsPerPixel, bitsPerPixel_);
    decode_ = newDecode(frame ? drawSize : QSize());
    PictureWorker::submit(decode_);
}

// A decode that has ended is kept: the file it was made from may be gone.
void TBitmap::discardPrepared() {
    if (!decode_) return;
    const std::lock_guard lock(source_->mutex);
    if (!source_->decoded) decode_.reset();
}

DibReader::Result TBitmap::takeDecode() const {
    if (taken_) return {};
    taken_ = true;
    if (!decode_) decode_ = newDecode(QSize());  // let go of ahead of its turn
    const std::shared_ptr<Decode> decode = std::move(decode_);
    DibReader::Result failure;
    try {
        const Outcome& outcome = decode->get();
        decoded_ = outcome.decoded;
        if (!outcome.frame.isNull()) frame_ = std::make_shared<const QImage>(outcome.frame);
        failure = outcome.failure;
    } catch (const std::bad_alloc&) {
        failure.failure = {DecodeKind::OutOfMemory, "the decode ran out of memory"};
    }
    return failure;
}

bool TBitmap::framed(const QImage& frame, QSize size) const {
    return !frame.isNull() && frame.size() == size &&
           !stretchDrawAverages(display_.bitsPerPixel, bitsPerPixel_);
}

bool TBitmap::drawsReadyFrame(const QRect& rect) const {
    if (taken_) return frame_ && framed(*frame_, rect.size());
    const Outcome* ended = decode_ ? decode_->peek() : nullptr;
    return ended && framed(ended->frame, rect.size());
}

bool TBitmap::opaque() const {
    if (taken_) return decoded_ && !decoded_->image.isNull() && !decoded_->image.hasAlphaChannel();
    const Outcome* ended = decode_ ? decode_->peek() : nullptr;
    return ended && ended->decoded && !ended->decoded->image.hasAlphaChannel();
}

void TBitmap::Draw(QPainter& canvas, const QRect& rect) {
    const DibReader::Result failure = takeDecode();
    if (frame_ && framed(*frame_, rect.size()) &&
        canvas.deviceTransform().type() <= QTransform::TxTranslate) {
        drawOpaqueCopy(canvas, rect.topLeft(), *frame_);
        // Made for the first paint only: a repaint scales the decoded bitmap again.
        PictureWorker::releaseLater(std::move(frame_));
    } else if (decoded_) {
        stretchDrawBitmap(canvas, rect, decoded_->image, decoded_->bitsPerPixel);
    }
    DibReader::raise(failure);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

QImage TBitmap::image() const {
    takeDecode();
    return decoded_ ? decoded_->image : QImage();
}
