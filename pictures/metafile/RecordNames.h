#pragma once
// The formats' own names of their record types, for traces: every type the enhanced format
// defines (EMR_HEADER to EMR_CREATECOLORSPACEW) and every Windows metafile function, drawn by
// the player or not. Empty for a number the format does not name.

#include <cstdint>
#include <string_view>

std::string_view enhancedRecordName(std::uint32_t type);
std::string_view windowsRecordName(std::uint16_t function);
