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
#include <vector>

// After stdio.h: jpeglib.h needs FILE.
#include <jpeglib.h>

#include "pictures/TGraphic.h"

struct JpegFixtureOptions {
    int quality = 85;
    bool progressive = false;
    bool grayscale = false;
    bool arithmetic = false;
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
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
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

// A TIFF block with one directory entry: tag, type, count and a short value (little- or
// big-endian, as cameras write both).
inline Bytes exifTiff(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                      std::uint16_t value, bool bigEndian = false) {
    Bytes b;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(std::uint8_t(v >> (8 * (bigEndian ? bytes - 1 - i : i))));
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    put(8, 4);  // the first directory follows
    put(1, 2);  // one entry
    put(tag, 2);
    put(type, 2);
    put(count, 4);
    put(value, 2);  // a short sits at the start of the four-byte field
    put(0, 2);
    put(0, 4);  // no next directory
    return b;
}

// The Orientation tag as cameras write it.
inline Bytes exifOrientation(int orientation, bool bigEndian = false) {
    return exifTiff(0x0112, 3, 1, std::uint16_t(orientation), bigEndian);
}

// The JPEG with an APP1 segment of the given name ("Exif\0\0" for Exif) and payload put right
// after its start marker.
inline Bytes withApp1(const Bytes& jpeg, const Bytes& payload,
                      const std::string& name = std::string("Exif\0\0", 6)) {
    Bytes b(jpeg.begin(), jpeg.begin() + 2);
    const std::size_t length = 2 + name.size() + payload.size();
    b.insert(b.end(), {0xff, 0xe1, std::uint8_t(length >> 8), std::uint8_t(length)});
    b.insert(b.end(), name.begin(), name.end());
    b.insert(b.end(), payload.begin(), payload.end());
    b.insert(b.end(), jpeg.begin() + 2, jpeg.end());
    return b;
}

// JPEG files written marker by marker, for structures that no encoder makes: a frame header of
// the given kind (0xc0 baseline, 0xc2 progressive, 0xca progressive arithmetic-coded) with
// 1 x 1 sampling, one-code Huffman tables (every bit 0 decodes as "nothing"), then the scans as
// given, without entropy-coded data: the decoder reads zeros.
struct JpegScan {
    std::vector<int> components;  // 1-based identifiers
    int ss = 0, se = 63, ahal = 0;
};
inline Bytes jpegSegment(std::uint8_t marker, const Bytes& payload) {
    Bytes b = {0xff, marker, std::uint8_t((payload.size() + 2) >> 8),
               std::uint8_t(payload.size() + 2)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}
inline Bytes markerJpeg(std::uint8_t frame, int width, int height, int components,
                        const std::vector<JpegScan>& scans) {
    Bytes b = {0xff, 0xd8};
    Bytes quantisation = {0};
    quantisation.resize(65, 1);
    const auto add = [&](const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); };
    add(jpegSegment(0xdb, quantisation));
    for (std::uint8_t tableClass : {0x00, 0x10}) {  // DC, AC: one code of length 1, symbol 0
        Bytes table = {tableClass, 1};
        table.resize(18, 0);
        add(jpegSegment(0xc4, table));
    }
    Bytes header = {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                    std::uint8_t(width), std::uint8_t(components)};
    for (int i = 1; i <= components; ++i) header.insert(header.end(), {std::uint8_t(i), 0x11, 0});
    add(jpegSegment(frame, header));
    for (const JpegScan& scan : scans) {
        Bytes s = {std::uint8_t(scan.components.size())};
        for (int id : scan.components) s.insert(s.end(), {std::uint8_t(id), 0});
        s.insert(s.end(), {std::uint8_t(scan.ss), std::uint8_t(scan.se), std::uint8_t(scan.ahal)});
        add(jpegSegment(0xda, s));
    }
    b.insert(b.end(), {0xff, 0xd9});
    return b;
}

// A grey progressive file of the given number of scans: its DC scan, then empty DC refinements,
// each a pass over the whole picture that adds nothing.
inline Bytes jpegOfEmptyScans(std::uint8_t frame, int width, int height, int scans) {
    std::vector<JpegScan> list = {{{1}, 0, 0, 0}};
    for (int i = 1; i < scans; ++i) list.push_back({{1}, 0, 0, 0x10});
    return markerJpeg(frame, width, height, 1, list);
}
