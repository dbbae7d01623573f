// Time to load and play metafiles on a 1920 x 1080 screen: for each file, the median over runs of
// reading its bytes into a metafile and drawing it fitted (aspect kept) into a 1920 x 1080 picture.
//
//   metafilePlay [--runs N] [--screen WxH] FILE...
// Prints one line per file: milliseconds, then the path.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "pictures/metafile/TMetafile.h"

namespace {

double playOnce(const Bytes& content, QSize screen) {
    const auto start = std::chrono::steady_clock::now();
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(std::make_shared<const FileContent>(content));
    } catch (const Exception&) {
        return -1;
    }
    QImage canvas(screen, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QSize fitted = QSize(std::max(metafile.Width(), 1), std::max(metafile.Height(), 1))
                       .scaled(screen, Qt::KeepAspectRatio);
    QPainter painter(&canvas);
    metafile.Draw(painter, QRect(QPoint((screen.width() - fitted.width()) / 2,
                                        (screen.height() - fitted.height()) / 2),
                                 fitted));
    painter.end();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    int runs = 5;
    QSize screen(1920, 1080);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int w = 0, h = 0;
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--screen" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &w, &h) == 2)
            screen = QSize(w, h);
        else
            files.push_back(a);
    }
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        const Bytes content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        playOnce(content, screen);  // warm the font caches
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) times.push_back(playOnce(content, screen));
        std::sort(times.begin(), times.end());
        std::printf("%.2f %s\n", times[times.size() / 2], path.c_str());
    }
    return 0;
}
