#pragma once
// Pixel buffers for large decoded pictures: large ones are a ByteBuffer each (huge pages where
// the system offers them; page faults on a fresh buffer cost about a tenth of a 24-megapixel
// photo's decode). Freed when the last QImage sharing them goes.

#include <QImage>

// Uninitialised; a null image when the memory is not available.
QImage newPixelImage(int width, int height, QImage::Format format);

// The size from which the heap maps an allocation on its own (keepLargeBuffersMapped below
// fixes it there): smaller buffers freed go back to the heap, still mapped for the next one.
inline constexpr qsizetype kMappedBytes = qsizetype{32} << 20;

// Pixels and file bytes are made on one thread and freed on another. Fixes glibc's threshold
// above which an allocation is mapped on its own (kMappedBytes): left to move, it rises as such
// buffers are freed, and later ones then pile up in the threads' heaps instead of going back to the
// system. Below it, freed memory stays in the heap for the next slide's frame and file bytes, as
// glibc itself keeps it. Process-wide; called once the pictures start using other threads.
void keepLargeBuffersMapped();
