#pragma once
// The picture holder: holds no graphic or exactly one, chosen by the file's extension through the
// table of formats. The holder keeps no path; a failed load leaves the previous graphic in place.

#include <QRect>
#include <functional>
#include <memory>
#include <string>

#include "pictures/TGraphic.h"

class QPainter;

class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Raises EInvalidGraphic (unknown extension, without opening the file), EFOpenError, or the
    // kind's own load errors; the held graphic is kept on every failure.
    void LoadFromFile(const std::string& path);

    // 0 x 0 when empty. Never decodes.
    int Width() const;
    int Height() const;

    // A graphic of the source's kind sharing the source's loaded data; nullptr or an empty source
    // empties this holder.
    void Assign(const TPicture* source);
    void Clear();
    bool Empty() const;

    // Draws the held graphic into rect (nothing when empty). May raise the graphic's draw failure
    // (see TGraphic::Draw): callers inside a paint catch it and report it after painting.
    void Draw(QPainter& canvas, const QRect& rect);

    // Starts ahead the work of the held graphic's first draw into a rectangle of drawSize (see
    // TGraphic::prepare); discardPrepared lets go of what no draw has used yet.
    void prepare(QSize drawSize);
    void discardPrepared();

    // The display that every graphic loaded from now on is measured for. The owner reads it from
    // the screen; until then a plain true-colour display of 96 dpi.
    void setDisplay(const DisplayMetrics& display) { display_ = display; }

    // See TGraphic::readyToDraw; an empty holder is always ready.
    bool readyToDraw() const { return !graphic_ || graphic_->readyToDraw(); }
    bool opaque() const { return graphic_ && graphic_->opaque(); }
    bool drawsReadyFrame(const QRect& rect) const {
        return graphic_ && graphic_->drawsReadyFrame(rect);
    }

    const TGraphic* Graphic() const { return graphic_.get(); }

    // Called after every successful load, copy and clear, and when prepared work is let go.
    std::function<void()> OnChange;

private:
    void changed();

    std::unique_ptr<TGraphic> graphic_;
    DisplayMetrics display_;
};
