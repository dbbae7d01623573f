#pragma once
// JPEG pictures: the file's bytes and header values are kept at load; the pixels are decoded at
// the first draw, or ahead on the picture worker once prepared, and the result serves every
// later draw. Copies share both (reference counted).

#include <QImage>
#include <memory>

#include "pictures/JpegDecoder.h"
#include "pictures/PictureTask.h"
#include "pictures/TGraphic.h"

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Raises EJPEG "JPEG error #%d" when the decoder rejects the header; an empty file loads as
    // an empty picture.
    void LoadFromBytes(std::shared_ptr<const FileContent> bytes) override;

    // The header's size (turned as the Exif orientation says) until this picture is first
    // drawn, then the decoded bitmap's; a decode that ended on the worker changes nothing
    // before that draw.
    int Width() const override;
    int Height() const override;

    // Takes the decoded bitmap on the first call (decoding here, or waiting for the worker); a
    // decoding failure raises EJPEG once, and from then on the picture draws what was decoded.
    void Draw(QPainter& canvas, const QRect& rect) override;

    // A copy of a drawn picture shares its bitmap; one of a picture not yet drawn shares its
    // decode, whether queued, running or ended, and raises the decode's failure at its own
    // first draw.
    std::unique_ptr<TGraphic> Clone() const override;
    // Known only once decoded: a decode that failed before any output draws nothing.
    bool opaque() const override;
    // The frame made ahead serves the first draw at its size only: it is let go once drawn.
    bool drawsReadyFrame(const QRect& rect) const override;

    // The full decode at the display's pixel format, on the worker, and when drawSize is smaller
    // than the picture and fits the display, the picture scaled to it as the draw would scale it,
    // for the first draw at that size.
    void prepare(QSize drawSize) override;
    void discardPrepared() override;
    bool readyToDraw() const override { return !decode_ || !decode_->pending(); }

    const JpegHeader& header() const { return header_; }
    bool decoded() const { return decoded_ != nullptr; }
    // Whether it holds a decode made ahead that no draw of it has taken yet.
    bool preparing() const { return decode_ != nullptr; }
    // The decoded bitmap (null image before the first draw).
    QImage Bitmap() const;

private:
    struct DecodeOutcome {
        JpegDecodeResult result;
        QImage frame;  // the bitmap scaled to the prepared draw size (null when not asked for)
    };
    using Decode = PreparedResult<DecodeOutcome>;
    std::shared_ptr<Decode> newDecode(QSize frameSize) const;
    bool drawsFrame(const QPainter& canvas, const QRect& rect) const;

    std::shared_ptr<const FileContent> bytes_;
    JpegHeader header_;
    JpegSettings settings_;
    std::shared_ptr<Decode> decode_;  // until the first draw takes its result
    std::shared_ptr<const QImage> decoded_;
    std::shared_ptr<const QImage> frame_;
};
