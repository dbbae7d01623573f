#include "pictures/JpegDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pictures/DisplayDepth.h"
#include "pictures/JpegSession.h"
#include "pictures/PixelBuffer.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

// After cstdio: the library's message codes.
#include <jerror.h>

namespace {
// Owns one C session; destroyed on every path.
class Session {
public:
    Session(const std::uint8_t* data, std::size_t size, const ImageLimits& limits)
        : session_(pixaneJpegCreate(data, size, long(limits.maxAllocation), limits.maxScans)) {}
    ~Session() { pixaneJpegDestroy(session_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    PixaneJpeg* get() const { return session_; }

private:
    PixaneJpeg* session_;
};

EJPEG jpegError(int code) { return EJPEG(formatMessage(msg::JpegError, code)); }

std::exception_ptr outOfMemory() { return std::make_exception_ptr(EOutOfMemory(msg::OutOfMemory)); }

// Rows handed to the decoder per call: enough to cover its largest row group.
constexpr unsigned kBatchRows = 16;

// Adobe files (and libjpeg's YCCK output) hold inverted CMYK; the same rounding as djpeg.
void cmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, unsigned width) {
    for (unsigned x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = cmyk[3];
        rgb[0] = std::uint8_t((cmyk[0] * k + 127) / 255);
        rgb[1] = std::uint8_t((cmyk[1] * k + 127) / 255);
        rgb[2] = std::uint8_t((cmyk[2] * k + 127) / 255);
    }
}

// readAllRows's answer when stop asked it to end.
constexpr int kStopped = -2;

// Decodes every row of a started session into image; returns the code of a failure, kStopped,
// or 0.
int readAllRows(PixaneJpeg* session, QImage& image, int components, unsigned* done,
                const std::function<bool()>& stop) {
    const unsigned width = unsigned(image.width());
    const unsigned height = unsigned(image.height());
    std::vector<std::uint8_t> cmyk(components == 4 ? std::size_t(width) * 4 * kBatchRows : 0);
    unsigned char* rows[kBatchRows];
    *done = 0;
    while (*done < height) {
        if (stop && stop()) return kStopped;
        const unsigned first = *done;
        const unsigned count = std::min(kBatchRows, height - first);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = components == 4 ? cmyk.data() + std::size_t(i) * width * 4
                                      : image.scanLine(int(first + i));
        const int code = pixaneJpegReadRows(session, rows, count, done);
        if (components == 4)
            for (unsigned y = first; y < *done; ++y)
                cmykRowToRgb(rows[y - first], image.scanLine(int(y)), width);
        if (code != 0) return code;
        if (*done == first) return -1;  // no progress: cannot happen with the memory source
    }
    return 0;
}
}  // namespace

const JpegSettings& JpegDefaults() {
    static const JpegSettings defaults = [] {
        JpegSettings settings;
        if (DisplayBitsPerPixel() <= 8) settings.pixelFormat = JpegPixelFormat::Bits8;
        return settings;
    }();
    return defaults;
}

JpegHeader readJpegHeader(const std::uint8_t* data, std::size_t size, const ImageLimits& limits) {
    Session session(data, size, limits);
    if (!session.get()) throw EOutOfMemory(msg::OutOfMemory);
    PixaneJpegHeader header{};
    if (const int code = pixaneJpegReadHeader(session.get(), &header)) throw jpegError(code);
    return {int(header.width), int(header.height), header.grayscale != 0, header.progressive != 0};
}

JpegDecodeResult decodeJpeg(const std::uint8_t* data, std::size_t size,
                            const JpegSettings& settings, const ImageLimits& limits,
                            const std::function<bool()>& stop) {
    JpegDecodeResult result;
    Session session(data, size, limits);
    if (!session.get()) {
        result.failure = outOfMemory();
        return result;
    }
    PixaneJpegHeader header{};
    if (const int code = pixaneJpegReadHeader(session.get(), &header)) {
        result.failure = std::make_exception_ptr(jpegError(code));
        return result;
    }
    const bool grey = header.grayscale || settings.grayscale;
    // libjpeg quantises three-component output only; CMYK stays 24-bit.
    const bool quantise = (grey || settings.pixelFormat == JpegPixelFormat::Bits8) && !header.cmyk;
    if (!limits.fits(header.width, header.height, quantise ? 1 : 3)) {
        result.failure = outOfMemory();
        return result;
    }

    PixaneJpegOutput output{};
    if (const int code = pixaneJpegStart(session.get(), quantise ? settings.colours : 0, grey,
                                         settings.smoothing, &output)) {
        result.failure = std::make_exception_ptr(jpegError(code));
        return result;
    }
    // The rows below are sized for exactly these layouts.
    if (output.components != (quantise ? 1 : header.cmyk ? 4 : 3)) {
        result.failure = std::make_exception_ptr(jpegError(JERR_BAD_J_COLORSPACE));
        return result;
    }
    QImage image = newPixelImage(int(output.width), int(output.height),
                                 quantise ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull()) {
        result.failure = outOfMemory();
        return result;
    }
    if (quantise) {
        QList<QRgb> palette(output.colours);
        for (int i = 0; i < output.colours; ++i)
            palette[i] = 0xff000000u | pixaneJpegPaletteEntry(session.get(), i);
        image.setColorTable(palette);
    }

    unsigned done = 0;
    int code = readAllRows(session.get(), image, output.components, &done, stop);
    if (code == kStopped) return result;
    if (code == 0) {
        code = pixaneJpegFinish(session.get());
    } else {
        // Rows the decoder never reached are zero: black, or palette entry 0 in 8-bit mode.
        for (int y = int(done); y < image.height(); ++y)
            std::memset(image.scanLine(y), 0, std::size_t(image.bytesPerLine()));
    }
    if (code != 0) result.failure = std::make_exception_ptr(jpegError(code));
    result.image = std::move(image);
    return result;
}
