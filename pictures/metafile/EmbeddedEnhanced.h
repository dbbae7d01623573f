#pragma once
// Windows metafiles converted from an enhanced metafile may carry the original in comment
// escapes ("WMFC"), split over several records; the system plays that original, not the
// converted records, so the player does too.

#include <optional>
#include <span>

#include "pictures/TGraphic.h"

// windowsMetafile: from the Windows metafile header on. The enhanced metafile's bytes when the
// comments hold it whole and consistent, else nothing.
std::optional<Bytes> embeddedEnhancedMetafile(std::span<const std::uint8_t> windowsMetafile);
