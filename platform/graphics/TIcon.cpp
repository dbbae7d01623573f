/*
 * Shows an icon file at the system's standard icon size. Loading checks only the start of the file
 * and keeps the bytes; the first draw builds the image, and later draws reuse it.
 */
#include "platform/graphics/TIcon.h"

#include <QPainter>

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/graphics/DibByteReader.h"
#include "platform/graphics/IcoDirectory.h"
#include "platform/graphics/IcoImage.h"
#include "platform/graphics/IconMetrics.h"

void TIcon::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    const ByteSpan file = bytes ? ByteSpan(*bytes) : ByteSpan();
    if (file.size() < IcoDirectory::kHeaderSize) RaiseReadError();
    DibByteReader r(file);
    r.u16();  // reserved
    const int type = r.u16();
    if (type != 0 && type != 1) throw EInvalidGraphic(msg::IconInvalid);
    // Nothing is stored until both checks have passed, so a refused file leaves the earlier icon
    // in place.
    bytes_ = std::move(bytes);
    type_ = type;
    built_ = false;
    image_.reset();
}

int TIcon::Width() const { return StandardIconSize().width(); }
int TIcon::Height() const { return StandardIconSize().height(); }

void TIcon::build() {
    // Set before the work, so an icon that fails to build raises once and later draws don't try
    // again.
    built_ = true;
    if (type_ == 0) {
        image_ = std::make_shared<const QImage>(StandardApplicationIcon());
        return;
    }
    IcoImage::Result result = IcoImage::build(*bytes_, StandardIconSize(), kImageLimits);
    if (result.ok()) image_ = std::make_shared<const QImage>(std::move(result.image));
    IcoImage::raise(result);
}

void TIcon::Draw(QPainter& canvas, const QRect& rect) {
    if (!bytes_) return;
    if (!built_) build();
    // Only the corner of rect is used; the icon is not stretched.
    if (image_) canvas.drawImage(rect.topLeft(), *image_);
}

std::unique_ptr<TGraphic> TIcon::Clone() const { return std::make_unique<TIcon>(*this); }
