#pragma once
// Windows bitmap pictures: decoded whole at load; copies share the decoded image, and so do
// pictures loaded from the same small file (see SharedBitmaps).

#include <QImage>
#include <memory>

#include "pictures/TGraphic.h"

struct DecodedBitmap;

class TBitmap : public TGraphic {
public:
    // An empty file loads as an empty 0 x 0 bitmap. Raises EReadError "Stream read error" for a
    // file of 1 to 13 bytes or cut inside its header, masks or colour table, EInvalidGraphic
    // "Bitmap image is not valid" for anything the bitmap cannot be built from, and EOutOfMemory
    // when the header asks for more pixels than the limits allow.
    void LoadFromBytes(std::shared_ptr<const Bytes> bytes) override;

    int Width() const override;
    int Height() const override;

    // The whole bitmap scaled to rect by the rule for decoded pictures; opaque.
    void Draw(QPainter& canvas, const QRect& rect) override;
    // A bitmap with pixels covers its rectangle with them (its formats carry no alpha).
    bool Opaque() const override;

    std::unique_ptr<TGraphic> Clone() const override;

    // The decoded pixels (a null image when empty).
    QImage Image() const;
    // Bits per pixel of the file, which decides how the bitmap is scaled on shallow displays.
    int BitsPerPixel() const;

private:
    std::shared_ptr<const DecodedBitmap> decoded_;
};
