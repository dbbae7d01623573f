// The holder's built-in formats, registered in this order before JPEG's entries:
//   wmf, emf (TMetafile), ico (TIcon), bmp (TBitmap).
// Owners of those kinds: add your RegisterFileFormat line below, in that order, with your include.

#include "pictures/FileFormats.h"
#include "pictures/TBitmap.h"
#include "pictures/TIcon.h"
#include "pictures/metafile/TMetafile.h"

void RegisterBuiltInFormats() {
    // --- built-in kinds: keep the order wmf, emf, ico, bmp ---
    RegisterFileFormat("wmf", "Metafiles", [] { return std::make_unique<TMetafile>(); });
    RegisterFileFormat("emf", "Enhanced Metafiles", [] { return std::make_unique<TMetafile>(); });
    RegisterFileFormat("ico", "Icons", [] { return std::make_unique<TIcon>(); });
    RegisterFileFormat("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
    // --- end of built-in kinds ---
}
