#pragma once
// The chunks of a PNG stream that are handed to the PNG reader. libpng allocates an ancillary
// chunk's declared length before reading it and inflates compressed text and profiles without
// a bound, so a few hundred bytes of icon could ask for gigabytes. The pixels need none of the
// text chunks or the colour profile (drawing ignores both), and a chunk that claims more bytes
// than the stream holds can never be read whole.

#include <QByteArray>

#include "pictures/DibReader.h"

namespace PngChunks {

// The stream with its tEXt, zTXt, iTXt and iCCP chunks left out, cut before the first chunk
// that does not fit in what is left. Image data cut short is kept as far as it
// goes, as the reader would see it in the original. A stream without the PNG signature comes
// back unchanged.
QByteArray forDecoding(ByteSpan png);

}  // namespace PngChunks
