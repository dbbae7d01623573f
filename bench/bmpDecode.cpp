// Decoding speed of bitmap files: our decoder beside Qt's own BMP reader on the same bytes, and a
// plain memcpy of the decoded size (between buffers already in memory).
// Usage: bmpDecode [RUNS] FILE.bmp...; prints one line per file, medians in milliseconds.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "pictures/BmpFileReader.h"
#include "pictures/TGraphic.h"

namespace {

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, runs = 9;
    if (argc > 1 && std::atoi(argv[1]) > 0) runs = std::atoi(argv[first++]);
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [RUNS] FILE.bmp...\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    for (int i = first; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        QImage ours;
        const double oursMs =
            medianMs(runs, [&] { ours = BmpFileReader::decode(bytes, kImageLimits).image; });
        if (ours.isNull()) {
            std::fprintf(stderr, "%s: not decoded\n", argv[i]);
            return 1;
        }
        QImage qt;
        const double qtMs = medianMs(runs, [&] {
            qt = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
        });
        const std::size_t size = static_cast<std::size_t>(ours.sizeInBytes());
        std::vector<char> from(size, 1), to(size, 2);
        const double copyMs = medianMs(runs, [&] { std::memcpy(to.data(), from.data(), size); });
        std::printf("%s: %dx%d, decoded %zu bytes: ours %.2f ms, Qt %.2f ms, memcpy %.2f ms\n",
                    argv[i], ours.width(), ours.height(), size, oursMs, qtMs, copyMs);
    }
    return 0;
}
