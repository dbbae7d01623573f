#pragma once
// Decoded bitmaps shared by every picture loaded from the same bytes. A show that repeats a
// slide loads the next copy while the first is still on screen; a small file whose pixels fill
// a gigabyte (run-length coded, or cut short, at the limits) would otherwise be held twice.
// Decoding is a function of the bytes alone, so a shared image is exactly the one a second
// decode would give. Only files small beside their pixels take part: their bytes are kept with
// the image for the comparison, which costs at most a sixteenth of the image.

#include <QImage>
#include <memory>

#include "pictures/DibReader.h"
#include "pictures/TGraphic.h"

struct DecodedBitmap {
    QImage image;
    int bitsPerPixel = 0;
    std::shared_ptr<const FileContent> file;  // kept only while shared
};

class SharedBitmaps {
public:
    // The decode of bytes equal to file that some picture still holds, or null.
    static std::shared_ptr<const DecodedBitmap> find(ByteSpan file);

    // Wraps a fresh decode of file, shared from now on when file is small beside the image.
    static std::shared_ptr<const DecodedBitmap> add(std::shared_ptr<const FileContent> file,
                                                    QImage image, int bitsPerPixel);
};
