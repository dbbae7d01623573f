#include "pictures/TIcon.h"

#include <QPainter>

#include "base/Exceptions.h"
#include "base/Messages.h"
#include "pictures/IcoDirectory.h"
#include "pictures/IconMetrics.h"
#include "pictures/LeReader.h"
#include "pictures/PictureWorker.h"

void TIcon::LoadFromBytes(std::shared_ptr<const FileContent> bytes) {
    const ByteSpan file = bytes ? ByteSpan(*bytes) : ByteSpan();
    if (file.size() < IcoDirectory::kHeaderSize) raiseReadError();
    LeReader r(file);
    r.u16();  // reserved
    const int type = r.u16();
    if (type != 0 && type != 1) throw EInvalidGraphic(msg::kIconInvalid);
    bytes_ = std::move(bytes);
    type_ = type;
    built_ = false;
    build_.reset();
    image_.reset();
}

int TIcon::Width() const { return standardIconSize().width(); }
int TIcon::Height() const { return standardIconSize().height(); }

std::shared_ptr<TIcon::Build> TIcon::newBuild() const {
    return std::make_shared<Build>([bytes = bytes_, type = type_](const PictureTask& task) {
        if (type == 0) {
            IcoImage::Result standard;
            standard.image = standardApplicationIcon();
            return standard;
        }
        // A build left behind (Esc, say) stops within a few milliseconds of inflation.
        return IcoImage::build(*bytes, standardIconSize(), kImageLimits,
                               [&task] { return task.abandoned(); });
    });
}

void TIcon::prepare(QSize) {
    if (!bytes_ || built_ || build_) return;
    build_ = newBuild();
    PictureWorker::submit(build_);
}

void TIcon::discardPrepared() { build_.reset(); }

void TIcon::build() {
    built_ = true;
    if (!build_) build_ = newBuild();
    const std::shared_ptr<Build> building = std::move(build_);
    const IcoImage::Result& result = building->get();
    if (result.ok()) image_ = std::make_shared<const QImage>(result.image);
    IcoImage::raise(result);
}

void TIcon::Draw(QPainter& canvas, const QRect& rect) {
    if (!bytes_) return;
    if (!built_) build();
    if (image_) canvas.drawImage(rect.topLeft(), *image_);
}

std::unique_ptr<TGraphic> TIcon::Clone() const { return std::make_unique<TIcon>(*this); }
