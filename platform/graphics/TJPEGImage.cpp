/*
 * Keeps a JPEG file's bytes and decodes them at the first draw. Until then the size comes from the
 * header, and afterwards from the decoded image, which StretchDrawBitmap fits to the rectangle.
 */
#include "platform/graphics/TJPEGImage.h"

#include "platform/graphics/FileFormats.h"
#include "platform/graphics/StretchDraw.h"

void RegisterJpegFormats() {
    RegisterFileFormat("jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    RegisterFileFormat("jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
}

TJPEGImage::TJPEGImage() : settings_(JpegDefaults()) {}

void TJPEGImage::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    // Header first: a rejected one leaves this picture as it was.
    JpegHeader header;
    if (bytes && !bytes->empty())
        header = ReadJpegHeader(bytes->data(), bytes->size(), kImageLimits);
    bytes_ = std::move(bytes);
    header_ = header;
    // Dropping the old pixels makes the next draw decode the new bytes.
    decoded_.reset();
}

int TJPEGImage::Width() const { return decoded_ ? decoded_->width() : header_.width; }
int TJPEGImage::Height() const { return decoded_ ? decoded_->height() : header_.height; }

void TJPEGImage::Draw(QPainter& canvas, const QRect& rect) {
    std::exception_ptr failure;
    if (!decoded_) {
        // Stands in when no bytes were loaded, so the decoder still gets a valid reference.
        static const Bytes none;
        const Bytes& bytes = bytes_ ? *bytes_ : none;
        JpegDecodeResult result = DecodeJpeg(bytes.data(), bytes.size(), settings_, kImageLimits);
        // Kept even after a failure: what was decoded is drawn from now on, without decoding
        // (or reporting) again.
        decoded_ = std::make_shared<const QImage>(std::move(result.image));
        failure = result.failure;
    }
    StretchDrawBitmap(canvas, rect, *decoded_);
    // Raised only after drawing, so the part that was decoded is already on the canvas.
    if (failure) std::rethrow_exception(failure);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    // Cloning before the first draw shares only the bytes; each copy then decodes for itself.
    auto copy = std::make_unique<TJPEGImage>();
    copy->bytes_ = bytes_;
    copy->header_ = header_;
    copy->decoded_ = decoded_;
    return copy;
}

QImage TJPEGImage::Bitmap() const { return decoded_ ? *decoded_ : QImage(); }
