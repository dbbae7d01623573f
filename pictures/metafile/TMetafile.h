#pragma once
// Enhanced and placeable Windows metafiles. The parsed metafile is shared by every copy; drawing
// plays its records scaled into the rectangle, transparent where they do not paint. Once
// prepared for the size the show draws it at, the picture is played ahead into a transparent
// frame on the picture worker (of the part a screen shows, for a picture larger than that), and
// a draw at that size copies the frame. A prepared picture never plays on the drawing thread:
// a draw that the frame does not cover asks the worker for one that does and draws nothing
// until then (readyToDraw is false meanwhile).

#include <QImage>
#include <QSize>
#include <memory>

#include "pictures/PictureTask.h"
#include "pictures/TGraphic.h"
#include "pictures/metafile/MetafileData.h"

class TMetafile : public TGraphic {
public:
    // Raises EReadError "Stream read error" (an enhanced file shorter than its declared size) or
    // EInvalidGraphic "Metafile is not valid". The size in pixels follows the display handed in.
    void LoadFromBytes(std::shared_ptr<const FileContent> bytes) override;

    int Width() const override { return size_.width(); }
    int Height() const override { return size_.height(); }

    void Draw(QPainter& canvas, const QRect& rect) override;
    std::unique_ptr<TGraphic> Clone() const override;

    // Plays ahead at drawSize: the whole picture when that fits the display, else the part of
    // it that a screen centred on it shows.
    void prepare(QSize drawSize) override;
    void discardPrepared() override;
    bool readyToDraw() const override { return !frame_ || !frame_->pending(); }

    // Null before a successful load.
    const MetafileData* data() const { return data_.get(); }

private:
    // Plays part (in the coordinates of the picture drawn at drawSize) ahead on the worker.
    void prepareFrame(QSize drawSize, const QRect& part);

    std::shared_ptr<const MetafileData> data_;
    QSize size_;
    std::shared_ptr<PreparedResult<QImage>> frame_;
    QSize frameSize_;
    QRect framePart_;
    bool prepared_ = false;  // drawn where frames are made ahead (the show)
};
