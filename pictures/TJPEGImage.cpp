#include "pictures/TJPEGImage.h"

#include <QPainter>
#include <exception>

#include "pictures/FileFormats.h"
#include "pictures/PictureWorker.h"
#include "pictures/StretchDraw.h"

void registerJpegFormats() {
    // The defaults are fixed here, at program start on the user-interface thread.
    jpegDefaults();
    registerFileFormat("jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    registerFileFormat("jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
}

TJPEGImage::TJPEGImage() : settings_(jpegDefaults()) {}

// The pixels and the file may be this picture's alone, and large.
TJPEGImage::~TJPEGImage() {
    PictureWorker::releaseLater(std::move(decoded_));
    PictureWorker::releaseLater(std::move(frame_));
    PictureWorker::releaseLater(std::move(bytes_));
}

void TJPEGImage::LoadFromBytes(std::shared_ptr<const FileContent> bytes) {
    // Header first: a rejected one leaves this picture as it was.
    JpegHeader header;
    if (bytes && !bytes->empty())
        header = readJpegHeader(bytes->data(), bytes->size(), kImageLimits);
    bytes_ = std::move(bytes);
    header_ = header;
    decode_.reset();
    decoded_.reset();
    frame_.reset();
}

int TJPEGImage::Width() const {
    return decoded_ ? decoded_->width() : decodedJpegSize(header_, settings_).width();
}
int TJPEGImage::Height() const {
    return decoded_ ? decoded_->height() : decodedJpegSize(header_, settings_).height();
}

std::shared_ptr<TJPEGImage::Decode> TJPEGImage::newDecode(QSize frameSize) const {
    // The task holds its own references: it may outlive this picture on the worker.
    return std::make_shared<Decode>(
        [bytes = bytes_, settings = settings_, frameSize](const PictureTask& task) {
            static const FileContent none;
            const FileContent& data = bytes ? *bytes : none;
            // A decode left behind (Esc, say) stops within a few rows.
            const auto abandoned = [&task] { return task.abandoned(); };
            DecodeOutcome decoded{
                decodeJpeg(data.data(), data.size(), settings, kImageLimits, abandoned), {}};
            if (!frameSize.isEmpty())
                decoded.frame = stretchedBitmap(decoded.result.image, frameSize);
            return decoded;
        });
}

void TJPEGImage::prepare(QSize drawSize) {
    if (decoded_ || decode_) return;
    // A frame only where it is smaller than the bitmap and no larger than the display: at
    // natural size the draw copies just the visible part of the bitmap anyway.
    const bool smaller = drawSize.width() < Width() || drawSize.height() < Height();
    const bool fits = drawSize.width() <= display_.pixelsX && drawSize.height() <= display_.pixelsY;
    const bool frame = smaller && fits && !stretchDrawAverages(display_.bitsPerPixel, 24);
    decode_ = newDecode(frame ? drawSize : QSize());
    PictureWorker::submit(decode_);
}

void TJPEGImage::discardPrepared() { decode_.reset(); }

bool TJPEGImage::opaque() const {
    if (decoded_) return !decoded_->isNull();
    const DecodeOutcome* ended = decode_ ? decode_->peek() : nullptr;
    return ended && !ended->result.image.isNull();
}

namespace {
// Whether a frame made ahead stands for the whole bitmap drawn at size.
bool framed(const QImage& frame, const QImage& bitmap, const QSize& size) {
    return !frame.isNull() && size == frame.size() &&
           !stretchDrawAverages(displayBitsPerPixel(), bitmap.depth());
}
}  // namespace

bool TJPEGImage::drawsFrame(const QPainter& canvas, const QRect& rect) const {
    return drawsReadyFrame(rect) && canvas.deviceTransform().type() <= QTransform::TxTranslate;
}

bool TJPEGImage::drawsReadyFrame(const QRect& rect) const {
    if (decoded_) return frame_ && framed(*frame_, *decoded_, rect.size());
    const DecodeOutcome* ended = decode_ ? decode_->peek() : nullptr;
    return ended && framed(ended->frame, ended->result.image, rect.size());
}

void TJPEGImage::Draw(QPainter& canvas, const QRect& rect) {
    DecodeFailure failure;
    std::exception_ptr thrown;  // by the decode task itself (out of memory, say)
    if (!decoded_) {
        if (!decode_) decode_ = newDecode(QSize());
        const std::shared_ptr<Decode> decode = std::move(decode_);
        try {
            const DecodeOutcome& decoded = decode->get();
            decoded_ = std::make_shared<const QImage>(decoded.result.image);  // shares the pixels
            if (!decoded.frame.isNull()) frame_ = std::make_shared<const QImage>(decoded.frame);
            failure = decoded.result.failure;
        } catch (...) {
            decoded_ = std::make_shared<const QImage>();
            thrown = std::current_exception();
        }
        // Kept even after a failure: what was decoded is drawn from now on, without decoding
        // (or reporting) again.
    }
    if (drawsFrame(canvas, rect)) {
        drawOpaqueCopy(canvas, rect.topLeft(), *frame_);
        // Made for the first paint only: a repaint scales the decoded bitmap again, and the
        // frame's memory goes to the next slide's.
        PictureWorker::releaseLater(std::move(frame_));
    } else {
        stretchDrawBitmap(canvas, rect, *decoded_);
    }
    if (thrown) std::rethrow_exception(thrown);
    raiseDecodeFailure(failure);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    auto copy = std::make_unique<TJPEGImage>();
    copy->display_ = display_;
    copy->bytes_ = bytes_;
    copy->header_ = header_;
    copy->decode_ = decode_;
    copy->decoded_ = decoded_;
    copy->frame_ = frame_;
    return copy;
}

QImage TJPEGImage::Bitmap() const { return decoded_ ? *decoded_ : QImage(); }
