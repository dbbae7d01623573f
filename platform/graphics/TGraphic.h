#pragma once
// A picture of one kind (bitmap, icon, metafile, JPEG). Each kind plugs into the picture holder
// with four abilities: read itself from a file's bytes, report its size in screen pixels, draw
// itself into a rectangle, and make a copy of itself that shares its loaded data.

#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

using Bytes = std::vector<std::uint8_t>;

class TGraphic {
public:
    virtual ~TGraphic() = default;

    // Reads the picture from the whole content of a file. Raises the kind's own errors; a
    // graphic that raised is discarded by the holder.
    virtual void LoadFromBytes(std::shared_ptr<const Bytes> bytes) = 0;

    // Size in screen pixels. Never decodes.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Draws into rect. A failure (damaged data found while decoding) is raised once; the caller
    // reports it after painting, and later draws show what could be decoded.
    virtual void Draw(QPainter& canvas, const QRect& rect) = 0;

    // A new graphic of the same kind sharing this one's loaded data (no bytes or pixels copied).
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
};
