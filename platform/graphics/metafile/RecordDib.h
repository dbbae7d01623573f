#pragma once
// Bitmaps inside metafile records: header and bits at offsets within the record, decoded by the
// shared DIB decoder. A null image when the record's bitmap is missing or cannot be decoded.

#include <QImage>
#include <span>

QImage DecodeRecordDib(std::span<const std::uint8_t> record, std::uint64_t infoOffset,
                       std::uint64_t infoSize, std::uint64_t bitsOffset, std::uint64_t bitsSize,
                       bool* topDown = nullptr);

// A packed bitmap (header, colour table and bits together), as Windows metafiles carry them.
QImage DecodePackedDib(std::span<const std::uint8_t> dib, bool* topDown = nullptr);
