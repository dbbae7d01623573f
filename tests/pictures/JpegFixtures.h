#pragma once
// JPEG files made by the tests themselves (libjpeg's encoder), temporary files, and djpeg's
// decoding of a file as the reference.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

// After stdio.h: jpeglib.h needs FILE.
#include <jpeglib.h>

#include "pictures/TGraphic.h"

struct JpegFixtureOptions {
    int quality = 85;
    bool progressive = false;
    bool grayscale = false;
};

// A picture with smooth gradients and hard edges, so that sampling, smoothing and dithering all
// leave their mark.
inline QImage jpegTestPattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = ((x / 7) + (y / 5)) % 3 == 0;
            image.setPixelColor(x, y,
                                QColor((x * 255) / std::max(1, width - 1),
                                       (y * 255) / std::max(1, height - 1), edge ? 230 : 40));
        }
    return image;
}

inline Bytes encodeJpeg(const QImage& source, const JpegFixtureOptions& options = {}) {
    const QImage image = source.convertToFormat(options.grayscale ? QImage::Format_Grayscale8
                                                                  : QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = options.grayscale ? 1 : 3;
    cinfo.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// The offset of the first byte after the first marker ff <marker>, 0 when there is none.
inline std::size_t afterJpegMarker(const Bytes& bytes, std::uint8_t marker) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == marker) return i + 2;
    return 0;
}

// A progressive file whose first (DC) scan claims coefficients up to 5: a structure that the
// decoder accepts in the header and refuses only when it starts decoding, before any output.
inline Bytes jpegWithBadFirstScan(int width, int height) {
    Bytes bytes = encodeJpeg(jpegTestPattern(width, height), {85, true, false});
    const std::size_t sos = afterJpegMarker(bytes, 0xda);
    EXPECT_GT(sos, 0u);
    const std::size_t se = sos + 3 + 2 * std::size_t(bytes[sos + 2]) + 1;  // Ss, then Se
    EXPECT_EQ(bytes[se], 0);
    bytes[se] = 5;
    return bytes;
}

inline std::string writeFile(const QTemporaryDir& dir, const std::string& name,
                             const Bytes& bytes) {
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// djpeg's output for the file as RGB888 (null when djpeg is missing or fails).
inline QImage djpegImage(const std::string& path, const QStringList& arguments = {}) {
    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    if (djpeg.isEmpty()) return {};
    QProcess process;
    process.start(djpeg, QStringList(arguments) << QString::fromStdString(path));
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() == 1) return {};
    return QImage::fromData(process.readAllStandardOutput()).convertToFormat(QImage::Format_RGB888);
}

#define SKIP_WITHOUT_DJPEG()                                                 \
    do {                                                                     \
        if (QStandardPaths::findExecutable("djpeg").isEmpty())               \
            GTEST_SKIP() << "djpeg not found (package libjpeg-turbo-progs)"; \
    } while (0)

// Empty when equal; else where the first difference lies.
inline std::string imageDifference(const QImage& actualImage, const QImage& expectedImage) {
    const QImage actual = actualImage.convertToFormat(QImage::Format_RGB888);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_RGB888);
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
               ", expected " + std::to_string(expected.width()) + "x" +
               std::to_string(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                       QColor(actual.pixel(x, y)).name().toStdString() + ", expected " +
                       QColor(expected.pixel(x, y)).name().toStdString();
    return {};
}
