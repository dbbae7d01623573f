#pragma once
// Pixel buffers for large decoded pictures. A fresh buffer of tens of megabytes costs one page
// fault per 4 KiB page when first written, which for a 24-megapixel photo takes about as long as
// a tenth of its decode; large buffers are therefore asked for in huge pages where the system
// offers them. Freed when the last QImage sharing them goes.

#include <QImage>

// Uninitialised; a null image when the memory is not available.
QImage newPixelImage(int width, int height, QImage::Format format);
