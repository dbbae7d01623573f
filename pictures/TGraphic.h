#pragma once
// A picture of one kind (bitmap, icon, metafile, JPEG). Each kind plugs into the picture holder
// with four abilities: read itself from a file's bytes, report its size in screen pixels, draw
// itself into a rectangle, and make a copy of itself that shares its loaded data.

#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FileContent.h"
#include "pictures/DisplayDepth.h"

class QPainter;

// Bytes put together in memory (a picture held inside a record, say).
using Bytes = std::vector<std::uint8_t>;

class TGraphic {
public:
    virtual ~TGraphic() = default;

    // Reads the picture from the whole content of a file. Raises the kind's own errors; a
    // graphic that raised is discarded by the holder.
    virtual void LoadFromBytes(std::shared_ptr<const FileContent> bytes) = 0;

    // Size in screen pixels. Never decodes.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Draws into rect. A failure (damaged data found while decoding) is raised once; the caller
    // reports it after painting, and later draws show what could be decoded.
    virtual void Draw(QPainter& canvas, const QRect& rect) = 0;

    // Whether a draw covers every pixel of its rectangle with opaque colour.
    virtual bool opaque() const { return false; }

    // Whether the next draw into rect, on a painter that only moves, is one copy of a frame
    // made ahead at rect's size: such a draw gives the same pixels on any device, the window
    // included.
    virtual bool drawsReadyFrame(const QRect& rect) const {
        (void)rect;
        return false;
    }

    // A new graphic of the same kind sharing this one's loaded data (no bytes or pixels copied).
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // Starts on the picture worker the work that a first draw into a rectangle of drawSize would
    // do (an empty size when that is not known), so that the draw finds it done. Nothing that
    // can be seen changes: sizes, errors and the draw that raises them stay as without it. The
    // draw waits for the work if it has not ended and never does it twice; copies share it.
    virtual void prepare(QSize drawSize) { (void)drawSize; }

    // Whether a draw now would start at once: false while the prepared work it needs is still
    // with the picture worker (a draw would wait for it). The user-interface thread draws only
    // then, and otherwise keeps what it shows until the work has ended.
    virtual bool readyToDraw() const { return true; }

    // Lets go of prepared work that no draw of this graphic has used yet (a queued task that
    // nothing else shares is then skipped); a later first draw does the work itself.
    virtual void discardPrepared() {}

    // The display the picture is shown on, handed in by the holder before it loads, so that no
    // picture asks the screen itself and any can be prepared off the user-interface thread.
    void setDisplay(const DisplayMetrics& display) { display_ = display; }

protected:
    DisplayMetrics display_;
};
