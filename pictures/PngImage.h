#pragma once
// PNG images inside other pictures (icon frames, bitmaps in metafile records), read through Qt's
// PNG reader within a limits record: the size is checked from the header before any pixel is
// decoded, and the stream goes to the reader without the chunks that could make it allocate far
// more than the picture holds.

#include <QImage>
#include <functional>

#include "pictures/DecodeFailure.h"
#include "pictures/DibReader.h"

struct PngImage {
    QImage image;
    DecodeFailure failure;  // Invalid (not readable), OutOfMemory (over the limits) or Stopped
};

// largest (when valid): a PNG whose own size exceeds it in either direction is read scaled down
// to at most that size, row by row, so that it never takes more memory than that size needs.
// stop, when given, is asked as the data is inflated: once it answers true the read ends
// (Stopped), for a result that nobody wants any more.
PngImage readPng(ByteSpan png, const ImageLimits& limits, QSize largest = QSize(),
                 const std::function<bool()>& stop = nullptr);
