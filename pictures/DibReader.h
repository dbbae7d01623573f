#pragma once
// Decoder of device-independent bitmaps without the 14-byte file header: an information or core
// header, optional colour masks, a colour table, then the pixels. Used by bitmap files, icon
// images (double height with an AND mask) and bitmap records inside metafiles.
//
// Every read is bounded by the spans passed in; sizes are computed in 64 bits and checked
// against the caller's limits before anything is allocated.

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "pictures/DecodeFailure.h"
#include "pictures/ImageLimits.h"

using ByteSpan = std::span<const std::uint8_t>;

// How a bitmap is decoded. (Outside DibReader so that it can serve as a default argument.)
struct DibOptions {
    // Icon image: the header's height counts the colour rows and the AND mask together; the
    // mask follows the colour pixels and makes its set bits transparent (ARGB result).
    bool iconImage = false;
    // Icon image: the size its directory gives (0: none). The frame is the smaller of that and
    // the header's own in each direction, its rows laid out for that width.
    int frameWidth = 0;
    int frameHeight = 0;
    // Asked between rows while the pixels are decoded: once it answers true the decode ends
    // (Stopped), for a result that nobody wants any more. May be empty.
    std::function<bool()> stop;
};

class DibReader {
public:
    using Options = DibOptions;

    // The fields of the header that describe the picture (read without decoding pixels).
    struct Header {
        std::uint32_t headerSize = 0;  // 12 for the core header
        std::int64_t width = 0;
        std::int64_t height = 0;  // absolute value; for icons the colour part only
        bool topDown = false;
        int planes = 0;
        int bitCount = 0;
        std::uint32_t compression = 0;
        std::uint32_t imageSize = 0;
        std::uint32_t colorsUsed = 0;
        std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha (bit fields)
        int colorEntrySize = 4;                 // 3 for the core header
        std::uint64_t colorCount = 0;           // entries the colour table declares
        std::uint64_t tableEnd = 0;             // offset just after masks and colour table
    };

    struct Result {
        // Null on failure. Indexed8 for depths up to 8, RGB888 for 24 bits, else RGB32 (all
        // opaque); ARGB32 for icons.
        QImage image;
        // StreamRead (a header, the masks or the colour table cut off), Invalid or OutOfMemory;
        // Stopped when the options' stop said so (the image then holds what was decoded, for the
        // caller to free where it likes).
        DecodeFailure failure;
        Header header;  // the fields read, when the header itself was sound
        bool ok() const { return !failure; }
    };

    // Pixels follow the colour table in the same span (packed DIB: icons, metafile DIB records).
    static Result decodePacked(ByteSpan dib, const ImageLimits& limits,
                               const Options& options = {});

    // Pixels at pixelOffset within the same span (a bitmap file after its 14-byte header:
    // pixelOffset = bfOffBits - 14). An offset that points inside the colour table or past the
    // end falls back to the pixels following the table.
    static Result decodeAt(ByteSpan dib, std::uint64_t pixelOffset, const ImageLimits& limits,
                           const Options& options = {});

    // What decodeAt checks before it decodes a pixel (header, masks, colour table, the limits),
    // with the same failures; the header on success, without an image.
    static Result inspectAt(ByteSpan dib, std::uint64_t pixelOffset, const ImageLimits& limits);

    // Header, masks and colour table in one span, the pixel bits in another (StretchDIBits and
    // the like, which carry the two separately).
    static Result decodeSplit(ByteSpan info, ByteSpan bits, const ImageLimits& limits,
                              const Options& options = {});

    // Reads only the header fields, masks and table extent. Failure reported as in Result.
    static std::optional<Header> readHeader(ByteSpan info, DecodeFailure* failure = nullptr);

    // Raises the error of a failed result, Invalid as EInvalidGraphic "Bitmap image is not
    // valid" (see raiseDecodeFailure); does nothing for a successful one.
    static void raise(const Result& result);
};
