#pragma once
// Icon pictures: the file's bytes are kept at load; the image is built at the first draw (or
// ahead on the picture worker once prepared), at the standard icon size, and serves every later
// draw. Copies share the bytes and the built image.

#include <QImage>
#include <memory>

#include "pictures/IcoImage.h"
#include "pictures/PictureTask.h"
#include "pictures/TGraphic.h"

class TIcon : public TGraphic {
public:
    // Raises EReadError "Stream read error" for a file under 6 bytes and EInvalidGraphic "Icon
    // image is not valid" when the type is neither 0 nor 1. Nothing else is examined.
    void LoadFromBytes(std::shared_ptr<const FileContent> bytes) override;

    // Always the standard icon size.
    int Width() const override;
    int Height() const override;

    // At the standard size at rect's top-left corner, never stretched; transparent where the
    // icon's mask says so. An image that cannot be built raises its error at the first draw
    // only; from then on the icon draws nothing.
    void Draw(QPainter& canvas, const QRect& rect) override;

    std::unique_ptr<TGraphic> Clone() const override;

    // Builds the image on the worker; the first draw takes it (and raises its error, if any).
    void prepare(QSize drawSize) override;
    void discardPrepared() override;
    bool readyToDraw() const override { return !build_ || !build_->pending(); }

    // The built image (null before the first draw or when it could not be built).
    QImage image() const { return image_ ? *image_ : QImage(); }

private:
    using Build = PreparedResult<IcoImage::Result>;
    std::shared_ptr<Build> newBuild() const;
    void build();

    std::shared_ptr<const FileContent> bytes_;
    int type_ = 0;
    bool built_ = false;
    std::shared_ptr<Build> build_;  // until the first draw takes its result
    std::shared_ptr<const QImage> image_;
};
