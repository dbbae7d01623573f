#pragma once
// The raster operations that metafile records carry, by their GDI names: the ternary ones of
// blits and pattern fills, and the binary ones (the mix mode) that pens and fills draw with.

#include <cstdint>

// Ternary: source, pattern (brush) and destination.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t DSTCOPY = 0x00AA0029;  // the destination unchanged
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;

// Binary, as numbered in the mix-mode records.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_WHITE = 16;
