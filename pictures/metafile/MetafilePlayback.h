#pragma once
// Plays a loaded metafile into a rectangle of a drawing backend: the picture frame (enhanced) or
// the window (placeable) is mapped onto the rectangle with its right and bottom edges one pixel
// in. Nothing is painted where the records do not draw. A malformed record ends playback, and
// so does abandoned once it answers true (work on the worker that no picture wants any more).
// A placeable metafile is played as the system plays it once it has made it an enhanced
// metafile on the display (its reference device): the window is mapped onto the picture's size
// in whole pixels of the display, and that onto the rectangle. An observer, when given, hears of
// every record read (for an embedded enhanced metafile, its records, at offsets in its bytes).

#include <QRect>
#include <functional>

#include "pictures/DisplayDepth.h"
#include "pictures/metafile/DrawBackend.h"
#include "pictures/metafile/MetafileData.h"
#include "pictures/metafile/RecordObserver.h"

PlayResult playMetafile(const MetafileData& data, DrawBackend& backend, const QRect& rect,
                        const DisplayMetrics& display = DisplayMetrics(),
                        const std::function<bool()>& abandoned = {},
                        RecordObserver* observer = nullptr);
