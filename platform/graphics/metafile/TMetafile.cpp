/*
 * Holds a parsed metafile with its size in pixels, and replays it into a rectangle of a canvas
 * through a backend that lives for one Draw.
 */
#include "platform/graphics/metafile/TMetafile.h"

#include "platform/graphics/metafile/MetafileLoader.h"
#include "platform/graphics/metafile/MetafilePlayback.h"
#include "platform/graphics/metafile/PainterBackend.h"

void TMetafile::LoadFromBytes(std::shared_ptr<const Bytes> bytes) {
    // An error raised here leaves the previous picture and size in place.
    auto data = ReadMetafile(std::move(bytes));
    size_ = MetafilePixelSize(*data, CurrentDisplayMetrics());
    data_ = std::move(data);
}

void TMetafile::Draw(QPainter& canvas, const QRect& rect) {
    if (!data_) return;
    PainterBackend backend(canvas);
    PlayMetafile(*data_, backend, rect);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }
