#pragma once
// JPEG decoding as plain functions of the file's bytes and the settings: no widgets, no global
// state, so that a picture can be decoded on any thread. libjpeg's fatal errors are caught in C
// frames and come out as EJPEG "JPEG error #%d" with the library's own message code; its warnings
// are ignored.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "pictures/DecodeFailure.h"
#include "pictures/ImageLimits.h"

struct JpegHeader {
    int width = 0;  // as the frame header stores the picture
    int height = 0;
    bool grayscale = false;
    bool progressive = false;
    int orientation = 1;  // the Exif orientation, 1 to 8 (1 when there is none)
};

enum class JpegPixelFormat { Bits24, Bits8 };

// The process-wide decoding defaults (jpegDefaults()) that every picture takes when created.
struct JpegSettings {
    JpegPixelFormat pixelFormat = JpegPixelFormat::Bits24;
    bool grayscale = false;  // force grey output even for colour files
    bool smoothing = true;   // block smoothing of progressive files
    int colours = 236;       // palette size in 8-bit mode
    bool upright = false;    // turned and mirrored as the Exif orientation says
};

// The size of the decoded picture: the header's, width and height swapped when the settings
// turn it upright by a quarter turn.
QSize decodedJpegSize(const JpegHeader& header, const JpegSettings& settings);

// 24-bit unless the primary display had 8 or fewer bits per pixel when first asked; upright.
const JpegSettings& jpegDefaults();

// Parses the header only. Raises EJPEG when the decoder rejects it (see raiseDecodeFailure).
JpegHeader readJpegHeader(const std::uint8_t* data, std::size_t size, const ImageLimits& limits);

struct JpegDecodeResult {
    // RGB888 (24-bit) or Indexed8 with its palette (8-bit, and grey-scale files). Null when the
    // decoder failed before it produced any output.
    QImage image;
    // What stopped the decoder (Jpeg or OutOfMemory); the image holds the rows decoded before
    // it, the rest black.
    DecodeFailure failure;
};

// Decodes the whole picture at full size, rows from the top down (upright when the settings
// say so). Never throws for bad data: failures come back in the result. A picture larger than
// the limits fails with EOutOfMemory before anything is decoded; one of a colour space that
// cannot be shown, or one that needs more working memory, scans or scan work than the limits
// allow, fails with EJPEG before its pixels are allocated. stop, when given, is asked between
// rows and between scans: once it answers true the decode ends there and returns nothing (no
// image, no failure), for a result that nobody wants any more.
JpegDecodeResult decodeJpeg(const std::uint8_t* data, std::size_t size,
                            const JpegSettings& settings, const ImageLimits& limits,
                            const std::function<bool()>& stop = nullptr);
