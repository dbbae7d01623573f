#include "pictures/TPicture.h"

#include "base/Exceptions.h"
#include "pictures/FileBytes.h"
#include "pictures/FileFormats.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path) {
    const std::string extension = pictureExtension(path);
    const FileFormat* format = findFileFormat(extension);
    if (!format) raiseUnknownExtension(extension);

    // Build the new graphic aside, so that any failure leaves the held one untouched.
    std::unique_ptr<TGraphic> graphic = format->create();
    graphic->setDisplay(display_);
    graphic->LoadFromBytes(readFileBytes(path));
    graphic_ = std::move(graphic);
    changed();
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::Assign(const TPicture* source) {
    if (!source || !source->graphic_) {
        Clear();
        return;
    }
    graphic_ = source->graphic_->Clone();
    changed();
}

void TPicture::Clear() {
    graphic_.reset();
    changed();
}

void TPicture::prepare(QSize drawSize) {
    if (graphic_) graphic_->prepare(drawSize);
}

void TPicture::discardPrepared() {
    if (!graphic_) return;
    graphic_->discardPrepared();
    changed();  // a draw that waited for the work does it itself now
}

bool TPicture::Empty() const { return !graphic_; }

void TPicture::Draw(QPainter& canvas, const QRect& rect) {
    if (graphic_) graphic_->Draw(canvas, rect);
}

void TPicture::changed() {
    if (OnChange) OnChange();
}
