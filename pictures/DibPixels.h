#pragma once
// The pixel stage of the bitmap decoder: turns validated header fields, a colour table and the
// available pixel bytes into the rows of an already allocated image.

#include <QImage>
#include <QList>
#include <functional>

#include "pictures/DibReader.h"

struct DibPixelJob {
    const DibReader::Header& header;
    const QList<QRgb>& palette;  // depths up to 8: padded with black to 2^depth entries
    ByteSpan pixels;             // the pixel bytes present; anything beyond reads as zero
    int width = 0;
    int height = 0;          // rows of colour pixels (an icon's mask rows excluded)
    bool keepAlpha = false;  // 16/32 bits: take alpha from the data (ARGB32 output)
    const std::function<bool()>& stop;  // asked every few megabytes of output; may be empty
};

// Whether the decode should end here: asked after about this many bytes of output.
inline constexpr std::uint64_t kDibBytesPerStopCheck = std::uint64_t(4) << 20;
inline bool dibAsked(const DibPixelJob& job) { return job.stop && job.stop(); }

// The bytes of one stored row: width x depth rounded up to whole 32-bit words.
inline std::uint64_t dibRowBytes(std::int64_t width, int bitCount) {
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

// Uncompressed rows, bottom-up or top-down. Output: Indexed8 for depths up to 8, else RGB32
// (ARGB32 with keepAlpha). False when the job's stop ended it part-way.
bool dibDecodeUncompressed(const DibPixelJob& job, QImage& out);

// Run-length compressed 4- and 8-bit rows into an Indexed8 image filled with index 0. False
// when the job's stop ended it part-way.
bool dibDecodeRle(const DibPixelJob& job, QImage& out);
