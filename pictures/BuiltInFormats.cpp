// The holder's built-in formats, registered in this order before JPEG's entries:
//   wmf, emf (TMetafile), ico (TIcon), bmp (TBitmap).
// Owners of those kinds: add your registerFileFormat line below, in that order, with your include.

#include "pictures/FileFormats.h"
#include "pictures/TBitmap.h"
#include "pictures/TIcon.h"
#include "pictures/metafile/TMetafile.h"

void registerBuiltInFormats() {
    // --- built-in kinds: keep the order wmf, emf, ico, bmp ---
    registerFileFormat("wmf", "Metafiles", [] { return std::make_unique<TMetafile>(); });
    registerFileFormat("emf", "Enhanced Metafiles", [] { return std::make_unique<TMetafile>(); });
    registerFileFormat("ico", "Icons", [] { return std::make_unique<TIcon>(); });
    registerFileFormat("bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); });
    // --- end of built-in kinds ---
}
