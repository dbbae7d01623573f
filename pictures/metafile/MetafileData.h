#pragma once
// A loaded metafile: the file's bytes (shared by every copy) and the header values that the
// size and the player need. Immutable once read.

#include <QRect>
#include <cstdint>
#include <memory>

#include "pictures/TGraphic.h"

enum class MetafileForm { Enhanced, Placeable };

// A rectangle as the formats store it: inclusive-exclusive edges, not a QRect.
struct EdgeRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct MetafileData {
    MetafileForm form = MetafileForm::Enhanced;
    std::shared_ptr<const FileContent> bytes;
    std::size_t recordsBegin = 0;  // enhanced: the header record; placeable: the Windows header
    std::size_t recordsEnd = 0;    // enhanced: the declared total size; placeable: end of file

    // Enhanced header.
    EdgeRect frame;   // hundredths of a millimetre
    EdgeRect bounds;  // reference device pixels
    std::int32_t devicePixelsX = 0, devicePixelsY = 0;
    std::int32_t deviceMillimetresX = 0, deviceMillimetresY = 0;
    std::uint32_t handles = 0;

    // Placeable header.
    EdgeRect box;  // logical units
    std::uint16_t unitsPerInch = 0;
    std::uint16_t objects = 0;  // size of the object table (Windows header)

    // Placeable: the enhanced metafile the file was converted from, played in its stead.
    std::shared_ptr<const MetafileData> embedded;

    // Picture size in hundredths of a millimetre, both forms.
    std::int64_t mmWidth = 0, mmHeight = 0;
};
