#pragma once
// Reads either metafile form from a file's bytes: enhanced when the content says so, else
// placeable. Raises EReadError "Stream read error" for an enhanced file shorter than its declared
// size and EInvalidGraphic "Metafile is not valid" for anything that is not a metafile.

#include <memory>

#include "pictures/DisplayDepth.h"
#include "pictures/metafile/MetafileData.h"

std::shared_ptr<const MetafileData> readMetafile(std::shared_ptr<const FileContent> bytes);

// Width and height in screen pixels.
QSize metafilePixelSize(const MetafileData& data, const DisplayMetrics& display);
