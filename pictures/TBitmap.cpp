#include "pictures/TBitmap.h"

#include "pictures/BmpFileReader.h"
#include "pictures/DibReader.h"
#include "pictures/SharedBitmaps.h"
#include "pictures/StretchDraw.h"

void TBitmap::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    const ByteSpan file = bytes ? ByteSpan(*bytes) : ByteSpan();
    if (auto known = SharedBitmaps::find(file)) {
        decoded_ = std::move(known);
        return;
    }
    DibReader::Result result = BmpFileReader::decode(file, kImageLimits);
    DibReader::raise(result);
    if (result.image.isNull()) {
        decoded_.reset();
        return;
    }
    decoded_ =
        SharedBitmaps::add(std::move(bytes), std::move(result.image), result.header.bitCount);
}

int TBitmap::Width() const { return decoded_ ? decoded_->image.width() : 0; }
int TBitmap::Height() const { return decoded_ ? decoded_->image.height() : 0; }

QImage TBitmap::Image() const { return decoded_ ? decoded_->image : QImage(); }
int TBitmap::BitsPerPixel() const { return decoded_ ? decoded_->bitsPerPixel : 0; }

void TBitmap::Draw(QPainter& canvas, const QRect& rect) {
    if (decoded_) stretchDrawBitmap(canvas, rect, decoded_->image, decoded_->bitsPerPixel);
}

bool TBitmap::Opaque() const {
    return decoded_ && !decoded_->image.isNull() && !decoded_->image.hasAlphaChannel();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }
