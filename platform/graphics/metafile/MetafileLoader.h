#pragma once
// Reads either metafile form from a file's bytes: enhanced when the content says so, else
// placeable. Raises EReadError "Stream read error" for an enhanced file shorter than its declared
// size and EInvalidGraphic "Metafile is not valid" for anything that is not a metafile.

#include <memory>

#include "platform/graphics/metafile/MetafileData.h"

std::shared_ptr<const MetafileData> ReadMetafile(std::shared_ptr<const Bytes> bytes);

// What the size in screen pixels depends on: the display's resolution and size.
struct DisplayMetrics {
    double dpiX = 96, dpiY = 96;
    std::int32_t pixelsX = 1024, pixelsY = 768;
    std::int32_t millimetresX = 271, millimetresY = 203;
};

// The primary display now (96 dpi and 1024 x 768 without a screen).
DisplayMetrics CurrentDisplayMetrics();

// Width and height in screen pixels.
QSize MetafilePixelSize(const MetafileData& data, const DisplayMetrics& display);
