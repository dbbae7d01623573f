#pragma once
// Plays a loaded metafile into a rectangle of a drawing backend: the picture frame (enhanced) or
// the window (placeable) is mapped onto the rectangle with its right and bottom edges one pixel
// in. Nothing is painted where the records do not draw. A malformed record ends playback.

#include <QRect>

#include "pictures/metafile/DrawBackend.h"
#include "pictures/metafile/MetafileData.h"
#include "pictures/metafile/RecordReading.h"

PlayResult playMetafile(const MetafileData& data, DrawBackend& backend, const QRect& rect);
