/*
 * Holds a decoded BMP picture that copies share. Loading decodes at once, and drawing hands the
 * pixels to StretchDrawBitmap together with the file's own bit depth.
 */
#include "platform/graphics/TBitmap.h"

#include "platform/graphics/BmpFileReader.h"
#include "platform/graphics/DibReader.h"
#include "platform/graphics/StretchDraw.h"

void TBitmap::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    const ByteSpan file = bytes ? ByteSpan(*bytes) : ByteSpan();
    DibReader::Result result = BmpFileReader::decode(file, kImageLimits);
    // Comes before the members change, so an error raised here leaves the old picture whole.
    DibReader::raise(result);
    // No error and no image makes an empty picture.
    if (result.image.isNull()) {
        image_.reset();
        bitsPerPixel_ = 0;
        return;
    }
    bitsPerPixel_ = result.header.bitCount;
    image_ = std::make_shared<const QImage>(std::move(result.image));
}

int TBitmap::Width() const { return image_ ? image_->width() : 0; }
int TBitmap::Height() const { return image_ ? image_->height() : 0; }

void TBitmap::Draw(QPainter& canvas, const QRect& rect) {
    if (image_) StretchDrawBitmap(canvas, rect, *image_, bitsPerPixel_);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }
