#pragma once
// Builds the one image of an icon file (type 1) that is drawn: chosen from the directory, read
// as a PNG through Qt or as a bitmap with its AND mask, fitted to the wanted size.

#include <QImage>
#include <QSize>
#include <functional>

#include "pictures/DibReader.h"

class IcoImage {
public:
    struct Result {
        QImage image;           // ARGB32 premultiplied, exactly the wanted size
        DecodeFailure failure;  // Invalid or OutOfMemory
        bool ok() const { return !failure; }
    };

    // stop, when given, is asked while a PNG image is inflated; once it answers true the build
    // ends with no image, for a result that nobody wants any more.
    static Result build(ByteSpan file, QSize wanted, const ImageLimits& limits,
                        const std::function<bool()>& stop = nullptr);

    // Raises the error of a failed result, Invalid as EInvalidGraphic "Icon image is not valid"
    // (see raiseDecodeFailure); does nothing for a successful one.
    static void raise(const Result& result);
};
