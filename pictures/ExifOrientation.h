#pragma once
// The orientation that a camera records in a JPEG's Exif block (APP1, first image directory,
// tag 0x0112): how the stored picture must be turned and mirrored to stand upright. Read
// straight from the file's bytes, before the frame header, within the segment that holds it.

#include <cstddef>
#include <cstdint>

// 1 to 8 as the tag says; 1 (as stored) when there is no Exif block, no tag, or anything about
// them cannot be read.
int jpegExifOrientation(const std::uint8_t* data, std::size_t size);

// Orientations 5 to 8 swap the picture's width and height.
constexpr bool orientationTurns(int orientation) { return orientation >= 5 && orientation <= 8; }
