#include "pictures/JpegDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "pictures/DisplayDepth.h"
#include "pictures/ExifOrientation.h"
#include "pictures/JpegSession.h"
#include "pictures/PixelBuffer.h"

// After cstdio: the library's message codes.
#include <jerror.h>

namespace {
// An arithmetic-coded scan costs the decoder about three times its Huffman-coded twin.
constexpr int kArithmeticBlockCost = 3;

int askStop(void* context) {
    return (*static_cast<const std::function<bool()>*>(context))() ? 1 : 0;
}

PixaneJpegBounds boundsOf(const ImageLimits& limits, const std::function<bool()>& stop) {
    PixaneJpegBounds bounds{};
    bounds.maxMemory = long(limits.maxWorkingMemory);
    bounds.maxScans = limits.maxScans;
    bounds.minWork = long(limits.minScanWork);
    bounds.workPerBlock = limits.maxScanPassesPerBlock;
    bounds.arithmeticCost = kArithmeticBlockCost;
    if (stop) {
        bounds.stop = askStop;
        bounds.stopContext = const_cast<std::function<bool()>*>(&stop);
    }
    return bounds;
}

// Owns one C session; destroyed on every path.
class Session {
public:
    Session(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
            const std::function<bool()>& stop = nullptr)
        : bounds_(boundsOf(limits, stop)), session_(pixaneJpegCreate(data, size, &bounds_)) {}
    ~Session() { pixaneJpegDestroy(session_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    PixaneJpeg* get() const { return session_; }

private:
    PixaneJpegBounds bounds_;  // the session refers to it
    PixaneJpeg* session_;
};

DecodeFailure jpegError(int code, const char* step) {
    return {DecodeKind::Jpeg, std::string("a fatal error in the ") + step, code};
}

DecodeFailure outOfMemory(const char* what) { return {DecodeKind::OutOfMemory, what}; }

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

// Where the stored pixel (x, y) of a width x height picture lands in the upright one, as a
// pointer into image and the distance to the pixel after it in the stored row.
struct UprightRow {
    std::uint8_t* start;
    std::ptrdiff_t step;
};
UprightRow uprightRow(QImage& image, int orientation, unsigned y, unsigned width, unsigned height,
                      int pixelBytes) {
    const std::ptrdiff_t line = image.bytesPerLine(), pixel = pixelBytes;
    const std::ptrdiff_t lastX = std::ptrdiff_t(width) - 1, lastY = std::ptrdiff_t(height) - 1;
    const std::ptrdiff_t row = y;
    std::uint8_t* const bits = image.bits();
    switch (orientation) {
        case 2:
            return {bits + row * line + lastX * pixel, -pixel};
        case 3:
            return {bits + (lastY - row) * line + lastX * pixel, -pixel};
        case 4:
            return {bits + (lastY - row) * line, pixel};
        case 5:
            return {bits + row * pixel, line};
        case 6:
            return {bits + (lastY - row) * pixel, line};
        case 7:
            return {bits + lastX * line + (lastY - row) * pixel, -line};
        case 8:
            return {bits + lastX * line + row * pixel, -line};
        default:
            return {bits + row * line, pixel};
    }
}

// Puts count stored rows, starting at row first, into the upright image. A quarter turn writes
// each stored row down a column: the rows of a batch are taken side by side, so that every
// column step touches a run of neighbouring pixels rather than one per line.
void placeUpright(QImage& image, int orientation, const std::uint8_t* const* rows, unsigned first,
                  unsigned count, unsigned width, unsigned height, int pixelBytes) {
    UprightRow at[kBatchRows];
    for (unsigned i = 0; i < count; ++i)
        at[i] = uprightRow(image, orientation, first + i, width, height, pixelBytes);
    for (unsigned x = 0; x < width; ++x)
        for (unsigned i = 0; i < count; ++i) {
            std::memcpy(at[i].start, rows[i] + std::size_t(x) * unsigned(pixelBytes),
                        std::size_t(pixelBytes));
            at[i].start += at[i].step;
        }
}

// The decoder's rows in the stored orientation, and how they reach the picture.
struct RowLayout {
    unsigned width;   // stored
    unsigned height;  // stored
    int components;   // per decoded pixel: 1, 3 or 4 (CMYK, made RGB here)
    int orientation;
};

// Decodes every row of a started session into image; returns the code of a failure,
// PIXANE_JPEG_STOPPED, or 0.
int readAllRows(PixaneJpeg* session, QImage& image, const RowLayout& layout, unsigned* done) {
    const unsigned width = layout.width, height = layout.height;
    const bool cmyk = layout.components == 4;
    const bool direct = layout.orientation == 1 && !cmyk;
    const int pixelBytes = cmyk ? 3 : layout.components;
    // Rows as decoded, and as converted to RGB when they are to be turned as well.
    std::vector<std::uint8_t> decoded(
        direct ? 0 : std::size_t(width) * unsigned(layout.components) * kBatchRows);
    std::vector<std::uint8_t> converted(
        cmyk && layout.orientation != 1 ? std::size_t(width) * 3 * kBatchRows : 0);
    unsigned char* rows[kBatchRows];
    const std::uint8_t* pixels[kBatchRows];
    *done = 0;
    while (*done < height) {
        const unsigned first = *done;
        const unsigned count = std::min(kBatchRows, height - first);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = direct
                          ? image.scanLine(int(first + i))
                          : decoded.data() + std::size_t(i) * width * unsigned(layout.components);
        const int code = pixaneJpegReadRows(session, rows, count, done);
        const unsigned got = *done - first;
        for (unsigned i = 0; i < got && !direct; ++i) {
            pixels[i] = rows[i];
            if (!cmyk) continue;
            std::uint8_t* rgb = layout.orientation == 1
                                    ? image.scanLine(int(first + i))
                                    : converted.data() + std::size_t(i) * width * 3;
            cmykRowToRgb(rows[i], rgb, width);
            pixels[i] = rgb;
        }
        if (layout.orientation != 1)
            placeUpright(image, layout.orientation, pixels, first, got, width, height, pixelBytes);
        if (code != 0) return code;
        if (*done == first) return -1;  // no progress: cannot happen with the memory source
    }
    return 0;
}

// What the decoder was started on: its output's layout, whether the output is quantised to a
// palette, and the orientation the rows are turned by.
struct StartedDecode {
    PixaneJpegOutput output;
    bool quantise;
    int orientation;
};

// Reads the header and starts the decoder on the output the settings ask for. Nothing when it
// stopped, or when it failed: then with failure set.
std::optional<StartedDecode> startDecode(PixaneJpeg* session, const std::uint8_t* data,
                                         std::size_t size, const JpegSettings& settings,
                                         const ImageLimits& limits, DecodeFailure& failure) {
    PixaneJpegHeader header{};
    int code = pixaneJpegReadHeader(session, &header);
    // Refused before the decoder sets up its buffers: such output could not be shown anyway.
    if (code == 0 && !header.showable) code = JERR_BAD_J_COLORSPACE;
    if (code == PIXANE_JPEG_STOPPED) return std::nullopt;
    if (code != 0) {
        failure = jpegError(code, "header");
        return std::nullopt;
    }
    const bool grey = header.grayscale || settings.grayscale;
    // libjpeg quantises three-component output only; CMYK stays 24-bit.
    const bool quantise = (grey || settings.pixelFormat == JpegPixelFormat::Bits8) && !header.cmyk;
    if (!limits.fits(header.width, header.height, quantise ? 1 : 3)) {
        failure = outOfMemory("larger than the limits");
        return std::nullopt;
    }
    const int orientation = settings.upright ? jpegExifOrientation(data, size) : 1;

    PixaneJpegOutput output{};
    code = pixaneJpegStart(session, quantise ? settings.colours : 0, grey, settings.smoothing,
                           &output);
    if (code == PIXANE_JPEG_STOPPED) return std::nullopt;
    if (code != 0) {
        failure = jpegError(code, "start");
        return std::nullopt;
    }
    // The rows below are sized for exactly these layouts.
    if (output.components != (quantise ? 1 : header.cmyk ? 4 : 3)) {
        failure = jpegError(JERR_BAD_J_COLORSPACE, "output layout");
        return std::nullopt;
    }
    return StartedDecode{output, quantise, orientation};
}

// The picture the rows go into, upright, with the decoder's palette when quantised; null when it
// cannot be allocated.
QImage newOutputImage(PixaneJpeg* session, const StartedDecode& started) {
    const PixaneJpegOutput& output = started.output;
    const bool turned = orientationTurns(started.orientation);
    QImage image = newPixelImage(
        int(turned ? output.height : output.width), int(turned ? output.width : output.height),
        started.quantise ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull()) return image;
    if (started.quantise) {
        QList<QRgb> palette(output.colours);
        for (int i = 0; i < output.colours; ++i)
            palette[i] = 0xff000000u | pixaneJpegPaletteEntry(session, i);
        image.setColorTable(palette);
    }
    // Rows the decoder never reaches are zero: black, or palette entry 0 in 8-bit mode. Turned,
    // they are spread over the picture, so it starts out so.
    if (started.orientation != 1) image.fill(0);
    return image;
}
}  // namespace

QSize decodedJpegSize(const JpegHeader& header, const JpegSettings& settings) {
    if (settings.upright && orientationTurns(header.orientation))
        return QSize(header.height, header.width);
    return QSize(header.width, header.height);
}

const JpegSettings& jpegDefaults() {
    static const JpegSettings defaults = [] {
        JpegSettings settings;
        if (displayBitsPerPixel() <= 8) settings.pixelFormat = JpegPixelFormat::Bits8;
        settings.upright = true;
        return settings;
    }();
    return defaults;
}

JpegHeader readJpegHeader(const std::uint8_t* data, std::size_t size, const ImageLimits& limits) {
    Session session(data, size, limits);
    if (!session.get()) raiseDecodeFailure(outOfMemory("no memory for a session"));
    PixaneJpegHeader header{};
    if (const int code = pixaneJpegReadHeader(session.get(), &header))
        raiseDecodeFailure(jpegError(code, "header"));
    return {int(header.width), int(header.height), header.grayscale != 0, header.progressive != 0,
            jpegExifOrientation(data, size)};
}

JpegDecodeResult decodeJpeg(const std::uint8_t* data, std::size_t size,
                            const JpegSettings& settings, const ImageLimits& limits,
                            const std::function<bool()>& stop) {
    JpegDecodeResult result;
    Session session(data, size, limits, stop);
    if (!session.get()) {
        result.failure = outOfMemory("no memory for a session");
        return result;
    }
    const std::optional<StartedDecode> started =
        startDecode(session.get(), data, size, settings, limits, result.failure);
    if (!started) return result;
    const PixaneJpegOutput& output = started->output;
    const int orientation = started->orientation;
    QImage image = newOutputImage(session.get(), *started);
    if (image.isNull()) {
        result.failure = outOfMemory("the pixels cannot be allocated");
        return result;
    }

    unsigned done = 0;
    int code = readAllRows(session.get(), image,
                           {output.width, output.height, output.components, orientation}, &done);
    if (code == PIXANE_JPEG_STOPPED) return {};
    if (code == 0) {
        code = pixaneJpegFinish(session.get());
    } else if (orientation == 1) {
        for (int y = int(done); y < image.height(); ++y)
            std::memset(image.scanLine(y), 0, std::size_t(image.bytesPerLine()));
    }
    if (code != 0) result.failure = jpegError(code, "rows");
    result.image = std::move(image);
    return result;
}
