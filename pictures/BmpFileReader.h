#pragma once
// A bitmap file: the 14-byte file header ("BM", sizes, offset of the pixels), then a bitmap
// without file header for DibReader.

#include "pictures/DibReader.h"

class BmpFileReader {
public:
    static constexpr std::uint64_t kFileHeaderSize = 14;

    // An empty file gives a successful result with a null image (an empty picture). stop, when
    // given, is asked between rows (see DibOptions).
    static DibReader::Result decode(ByteSpan file, const ImageLimits& limits,
                                    const std::function<bool()>& stop = nullptr);

    // Every failure that decode can find before it decodes a pixel, the pixels' allocation
    // aside; the header on success (zeros for an empty file), never an image.
    static DibReader::Result inspect(ByteSpan file, const ImageLimits& limits);
};
