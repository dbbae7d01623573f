// Hostile JPEG and icon files of each known class, made here, each loaded and drawn as the show
// does (shrunk into a 1920 x 1080 screen, through a copy of the preloaded picture): the time and
// the growth of peak memory beside the picture's own pixels, against the promise of 1 s plus
// 1 s per 128 MB of picture, and 256 MB beyond the picture.
// Usage: hostileRaster; one line per file.
#include <zlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "pictures/TGraphic.h"
#include "pictures/TIcon.h"
#include "pictures/TJPEGImage.h"
#include "show/FitToScreen.h"
#include "tests/support/PeakMemory.h"

namespace {

void add(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes segment(std::uint8_t marker, const Bytes& payload) {
    Bytes b = {0xff, marker, std::uint8_t((payload.size() + 2) >> 8),
               std::uint8_t(payload.size() + 2)};
    add(b, payload);
    return b;
}

// Frame header of the given kind with 1 x 1 sampling, one-code Huffman tables, then scans of
// {components..., Ss, Se, AhAl} without data: the decoder reads zeros.
Bytes jpeg(std::uint8_t frame, int width, int height, int components,
           const std::vector<std::vector<int>>& scans, const Bytes& extra = {}) {
    Bytes b = {0xff, 0xd8};
    Bytes tables = {0};
    tables.resize(65, 1);
    add(b, segment(0xdb, tables));
    for (std::uint8_t kind : {0x00, 0x10}) {
        Bytes huffman = {kind, 1};
        huffman.resize(18, 0);
        add(b, segment(0xc4, huffman));
    }
    add(b, extra);
    Bytes header = {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                    std::uint8_t(width), std::uint8_t(components)};
    for (int i = 1; i <= components; ++i) add(header, {std::uint8_t(i), 0x11, 0});
    add(b, segment(frame, header));
    for (const std::vector<int>& scan : scans) {
        Bytes s = {std::uint8_t(scan.size() - 3)};
        for (std::size_t i = 0; i + 3 < scan.size(); ++i) add(s, {std::uint8_t(scan[i]), 0});
        for (std::size_t i = scan.size() - 3; i < scan.size(); ++i) s.push_back(std::uint8_t(scan[i]));
        add(b, segment(0xda, s));
    }
    add(b, {0xff, 0xd9});
    return b;
}

Bytes manyScans(std::uint8_t frame, int side, int scans) {
    std::vector<std::vector<int>> list = {{1, 0, 0, 0}};
    for (int i = 1; i < scans; ++i) list.push_back({1, 0, 0, 0x10});
    return jpeg(frame, side, side, 1, list);
}

void bigEndian32(Bytes& b, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}

Bytes pngChunk(const char* type, const Bytes& data) {
    Bytes typed(type, type + 4);
    add(typed, data);
    Bytes b;
    bigEndian32(b, std::uint32_t(data.size()));
    add(b, typed);
    bigEndian32(b, std::uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
    return b;
}

// A 256 x 256 icon frame whose compressed rows go on with gigabytes of zeros, made by repeating
// one fully flushed block (which refers to nothing before it).
Bytes iconWithDataAfterRows(int gibibytes) {
    Bytes rows;
    for (int y = 0; y < 256; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 256; ++x) add(rows, {255, 0, 0, 255});
    }
    z_stream z{};
    deflateInit(&z, 9);
    Bytes out(std::size_t(1) << 20), stream;
    const auto compress = [&](const Bytes& in) {
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, Z_FULL_FLUSH);
            stream.insert(stream.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    compress(rows);
    const std::size_t before = stream.size();
    compress(Bytes(std::size_t(64) << 20));
    const Bytes block(stream.begin() + before, stream.end());
    deflateEnd(&z);
    for (int i = 1; i < gibibytes * 16; ++i) add(stream, block);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    bigEndian32(header, 256);
    bigEndian32(header, 256);
    add(header, {8, 6, 0, 0, 0});
    add(png, pngChunk("IHDR", header));
    for (std::size_t at = 0; at < stream.size(); at += std::size_t(1) << 20)
        add(png, pngChunk("IDAT", Bytes(stream.begin() + at,
                                        stream.begin() + std::min(stream.size(), at + (1 << 20)))));
    add(png, pngChunk("IEND", {}));
    Bytes icon = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    for (std::uint32_t v : {std::uint32_t(png.size()), std::uint32_t(22)})
        for (int shift : {0, 8, 16, 24}) icon.push_back(std::uint8_t(v >> shift));
    add(icon, png);
    return icon;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> make;
    Bytes file;
    double pictureMB;  // the decoded picture's own pixels, when it is drawn
};

void run(const Case& c) {
    const PeakMemory peak;
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "draws";
    try {
        const std::unique_ptr<TGraphic> preloaded = c.make();
        preloaded->LoadFromBytes(std::make_shared<const FileContent>(c.file));
        const std::unique_ptr<TGraphic> shown = preloaded->Clone();
        const FittedSize fit = fitToScreen(shown->Width(), shown->Height(), QSize(1920, 1080));
        QImage screen(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&screen);
        shown->Draw(painter, QRect(0, 0, fit.width, fit.height));
    } catch (const Exception& error) {
        outcome = std::string(error.ClassName()) + " " + error.Message();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A picture refused needs nothing of its own.
    const double pictureMB = outcome == "draws" ? c.pictureMB : 0;
    const double overMB = peak.growthKiB() / 1024.0 - pictureMB;
    const double allowedMs = 1000 + 1000 * c.pictureMB / 128;
    std::printf("%-58s %8.0f ms (allowed %5.0f) %6.0f MB over the picture  %s%s\n", c.name, ms,
                allowedMs, std::max(0.0, overMB), outcome.c_str(),
                ms <= allowedMs && overMB <= 256 ? "" : "  OVER");
}

template <class Graphic>
std::function<std::unique_ptr<TGraphic>()> kind() {
    return [] { return std::make_unique<Graphic>(); };
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const Bytes adobeYcck = segment(0xee, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2});
    const std::vector<std::vector<int>> oneScan4 = {{1, 2, 3, 4, 0, 63, 0}};
    std::vector<std::vector<int>> perComponent10;
    for (int i = 1; i <= 10; ++i) perComponent10.push_back({i, 0, 0, 0});
    constexpr double kLimitGreyMB = 256, kLimitRgbMB = 768;
    const Case cases[] = {
        {"JPEG 12000 x 12000, sequential, one scan per component", kind<TJPEGImage>(),
         jpeg(0xc0, 12000, 12000, 3, {{1, 0, 63, 0}, {2, 0, 63, 0}, {3, 0, 63, 0}}), 412},
        {"JPEG 5000 x 5000 of ten components, a scan each", kind<TJPEGImage>(),
         jpeg(0xc2, 5000, 5000, 10, perComponent10), 0},
        {"JPEG 10000 x 10000 grey, 100 Huffman-coded scans", kind<TJPEGImage>(),
         manyScans(0xc2, 10000, 100), 95},
        {"JPEG 10000 x 10000 grey, 100 arithmetic-coded scans", kind<TJPEGImage>(),
         manyScans(0xca, 10000, 100), 95},
        {"JPEG 16384 x 16384 grey, 100 Huffman-coded scans", kind<TJPEGImage>(),
         manyScans(0xc2, 16384, 100), kLimitGreyMB},
        {"JPEG 16384 x 16384 grey, 100 arithmetic-coded scans", kind<TJPEGImage>(),
         manyScans(0xca, 16384, 100), kLimitGreyMB},
        {"JPEG 16384 x 16384 CMYK", kind<TJPEGImage>(), jpeg(0xc0, 16384, 16384, 4, oneScan4),
         kLimitRgbMB},
        {"JPEG 16384 x 16384 YCCK", kind<TJPEGImage>(),
         jpeg(0xc0, 16384, 16384, 4, oneScan4, adobeYcck), kLimitRgbMB},
        {"icon, 256 x 256 PNG frame with 16 GiB of zlib data after", kind<TIcon>(),
         iconWithDataAfterRows(16), 0},
    };
    for (const Case& c : cases) run(c);
    std::printf("targets: no line ends in OVER\n");
    return 0;
}
