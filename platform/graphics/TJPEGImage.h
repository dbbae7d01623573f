#pragma once
// JPEG pictures: the file's bytes and header values are kept at load; the pixels are decoded at
// the first draw and the result serves every later draw. Copies share both (reference counted).

#include <QImage>
#include <memory>

#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/TGraphic.h"

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();

    // Raises EJPEG "JPEG error #%d" when the decoder rejects the header; an empty file loads as
    // an empty picture.
    void LoadFromBytes(std::shared_ptr<const Bytes> bytes) override;

    // The header's size until decoded, then the decoded bitmap's.
    int Width() const override;
    int Height() const override;

    // Decodes on the first call; a decoding failure raises EJPEG once, and from then on the
    // picture draws what was decoded.
    void Draw(QPainter& canvas, const QRect& rect) override;

    std::unique_ptr<TGraphic> Clone() const override;

    const JpegHeader& Header() const { return header_; }
    bool Decoded() const { return decoded_ != nullptr; }
    // The decoded bitmap (null image before the first draw).
    QImage Bitmap() const;

private:
    std::shared_ptr<const Bytes> bytes_;
    JpegHeader header_;
    JpegSettings settings_;
    std::shared_ptr<const QImage> decoded_;
};
