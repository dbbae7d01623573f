#include "platform/graphics/TJPEGImage.h"

#include "platform/graphics/FileFormats.h"

void RegisterJpegFormats() {}
