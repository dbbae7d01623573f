#pragma once
// The image data of a PNG stream ends where its rows do. The PNG reader inflates whatever
// compressed data follows the last row until the stream ends, so a small file can hold gigabytes
// of it; here the data is inflated once, only as far as the rows need, and when more follows it
// is replaced by the rows alone, compressed afresh.

#include <QByteArray>
#include <functional>

#include "pictures/ImageLimits.h"

namespace PngImageData {

enum class Outcome { Kept, Cut, Stopped };

// png: a stream as PngChunks::forDecoding leaves it (every chunk whole but perhaps the last image
// data chunk). Cut when data followed the rows (png now holds the rows' data only); Kept when
// the data ends with the rows, or is too short, damaged or for a picture outside limits (the
// reader then fails as it would have); Stopped when stop answered true (png unchanged).
Outcome endAtLastRow(QByteArray& png, const ImageLimits& limits,
                     const std::function<bool()>& stop = nullptr);

}  // namespace PngImageData
