#pragma once
// Builds the one image of an icon file (type 1) that is drawn: chosen from the directory, read
// as a PNG through Qt or as a bitmap with its AND mask, fitted to the wanted size.

#include <QImage>
#include <QSize>
#include <functional>
#include <string>

#include "pictures/DibReader.h"

class IcoImage {
public:
    enum class Failure { None, Invalid, OutOfMemory };

    struct Result {
        QImage image;  // ARGB32 premultiplied, exactly the wanted size
        Failure failure = Failure::None;
        std::string reason;
        bool ok() const { return failure == Failure::None; }
    };

    // stop, when given, is asked while a PNG image is inflated; once it answers true the build
    // ends with no image, for a result that nobody wants any more.
    static Result build(ByteSpan file, QSize wanted, const ImageLimits& limits,
                        const std::function<bool()>& stop = nullptr);

    // Invalid -> EInvalidGraphic "Icon image is not valid"; OutOfMemory -> EOutOfMemory.
    static void raise(const Result& result);
};
