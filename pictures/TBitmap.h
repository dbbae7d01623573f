#pragma once
// Windows bitmap pictures: the file's headers are read and checked at load, with every error
// that loading raises; the pixels are decoded at the first draw, or ahead on the picture worker
// once prepared (with, for the show, the bitmap scaled to the size it is drawn at). Copies share
// the bytes and the decode, and pictures loaded from the same small file share the decoded image
// (see SharedBitmaps).

#include <QImage>
#include <memory>
#include <mutex>

#include "pictures/DibReader.h"
#include "pictures/PictureTask.h"
#include "pictures/TGraphic.h"

struct DecodedBitmap;

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = default;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap() override;

    // An empty file loads as an empty 0 x 0 bitmap. Raises EReadError "Stream read error" for a
    // file of 1 to 13 bytes or cut inside its header, masks or colour table, EInvalidGraphic
    // "Bitmap image is not valid" for anything the bitmap cannot be built from, and EOutOfMemory
    // when the header asks for more pixels than the limits allow.
    void LoadFromBytes(std::shared_ptr<const FileContent> bytes) override;

    // The header's width and height (the absolute value of its height).
    int Width() const override { return size_.width(); }
    int Height() const override { return size_.height(); }

    // The whole bitmap scaled to rect by the rule for decoded pictures; opaque. Pixels that
    // cannot be allocated raise EOutOfMemory at the first draw, which then draws nothing.
    void Draw(QPainter& canvas, const QRect& rect) override;
    // Known once decoded: a bitmap with pixels covers its rectangle (its formats carry no alpha).
    bool opaque() const override;
    // The frame made ahead serves the first draw at its size only: it is let go once drawn.
    bool drawsReadyFrame(const QRect& rect) const override;

    std::unique_ptr<TGraphic> Clone() const override;

    // The decode on the worker and, when drawSize is smaller than the bitmap and fits the
    // display, the bitmap scaled to it as the draw would scale it. A copy taken before keeps
    // the decode made at load (copies taken after share this one).
    void prepare(QSize drawSize) override;
    void discardPrepared() override;
    bool readyToDraw() const override { return !decode_ || !decode_->pending(); }

    // The decoded pixels (a null image when empty), decoded here if no draw has yet.
    QImage image() const;
    // Bits per pixel of the file, which decides how the bitmap is scaled on shallow displays.
    int bitsPerPixel() const { return bitsPerPixel_; }

private:
    struct Outcome {
        std::shared_ptr<const DecodedBitmap> decoded;
        QImage frame;  // the bitmap scaled to the prepared draw size (null when not asked for)
        DibReader::Result failure;  // the decode's, without its image
    };
    using Decode = PreparedResult<Outcome>;
    // The file, shared by the copies and their decodes until a decode of it has ended: from then
    // on its outcome serves them all, and the file is let go.
    struct Source {
        std::mutex mutex;
        std::shared_ptr<const FileContent> bytes;
        bool decoded = false;
    };
    std::shared_ptr<Decode> newDecode(QSize frameSize) const;
    // Takes the decode's outcome (decoding here, or waiting for the worker) the first time;
    // returns its failure then, and a sound result afterwards.
    DibReader::Result takeDecode() const;
    bool framed(const QImage& frame, QSize size) const;

    QSize size_;
    int bitsPerPixel_ = 0;
    std::shared_ptr<Source> source_;
    // Filled from the decode on first use, by the first draw or a look at the pixels.
    mutable std::shared_ptr<Decode> decode_;
    mutable bool taken_ = true;
    mutable std::shared_ptr<const DecodedBitmap> decoded_;
    mutable std::shared_ptr<const QImage> frame_;
};
