#pragma once
// Bitmaps inside metafile records: header and bits at offsets within the record, decoded by the
// shared DIB decoder, their pixels charged to the budget before they are decoded. A null image
// when the record's bitmap is missing, cannot be decoded or cannot be paid for, and for a bitmap
// held as a JPEG or PNG file, which only printers draw.

#include <QImage>
#include <span>

#include "pictures/metafile/PlayBudget.h"

QImage decodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                       std::uint64_t infoSize, std::uint64_t bitsOffset, std::uint64_t bitsSize,
                       PlayBudget& budget, bool* topDown = nullptr);

// A packed bitmap (header, colour table and bits together), as Windows metafiles carry them.
QImage decodePackedDib(std::span<const std::uint8_t> dib, PlayBudget& budget,
                       bool* topDown = nullptr);
