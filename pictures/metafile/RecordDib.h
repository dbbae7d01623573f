#pragma once
// Bitmaps inside metafile records: header and bits at offsets within the record, decoded by the
// shared DIB decoder, their pixels charged to the budget before they are decoded. The image is
// null, with the reason, when the record's bitmap is missing, cannot be decoded or cannot be
// paid for, and for a bitmap held as a JPEG or PNG file, which only printers draw.

#include <QColor>
#include <QImage>
#include <span>

#include "pictures/DecodeFailure.h"
#include "pictures/metafile/PlayBudget.h"

struct RecordBitmap {
    QImage image;
    DecodeFailure failure;  // why the image is null
    bool topDown = false;   // the header's rows run from the top down
};

RecordBitmap decodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                             std::uint64_t infoSize, std::uint64_t bitsOffset,
                             std::uint64_t bitsSize, PlayBudget& budget);

// A device-dependent bitmap as Windows metafiles carry it: type, width, height, bytes a row,
// planes and bits a pixel, then the rows, the top one first. A monochrome one comes out in the
// colours the system gives it on a colour device (its 0 bits the text colour, its 1 bits the
// background); 24 and 32 bits a pixel are read as blue, green, red. Other depths, whose colours
// depend on a device's palette, are null.
RecordBitmap decodeBitmap16(std::span<const std::uint8_t> bitmap, PlayBudget& budget,
                            QRgb textColour, QRgb backgroundColour);

// A packed bitmap (header, colour table and bits together), as Windows metafiles carry them.
RecordBitmap decodePackedDib(std::span<const std::uint8_t> dib, PlayBudget& budget);

// The pixels a bitmap's header claims (0 when it has none that can be read), before decoding it.
std::int64_t claimedPixels(std::span<const std::uint8_t> info);
