// How soon metafile playback stops once it is let go of (the show's Esc, a new load): each file
// is played into a 1920 x 1080 picture, fitted as the show draws it, and let go of after a
// while (--after, milliseconds, default 50).
//
//   metafileLetGo [--after MS] FILE...
// Prints one line per file: the milliseconds it ran on after it was let go of (0 when it ended
// before), the milliseconds it ran in all, then the path.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/Exceptions.h"
#include "pictures/FileBytes.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"
#include "pictures/metafile/TMetafile.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void letGo(const std::string& path, double afterMs) {
    TMetafile metafile;
    try {
        metafile.LoadFromBytes(readFileBytes(path));
    } catch (const Exception&) {
        std::printf("- - %s (not loaded)\n", path.c_str());
        return;
    }
    const QSize fitted = QSize(std::max(metafile.Width(), 1), std::max(metafile.Height(), 1))
                             .scaled(QSize(1920, 1080), Qt::KeepAspectRatio);
    QImage canvas(fitted, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    PainterBackend backend(painter);
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline =
        start + std::chrono::microseconds(std::int64_t(afterMs * 1000));
    playMetafile(*metafile.data(), backend, canvas.rect(), DisplayMetrics(),
                 [deadline] { return Clock::now() >= deadline; });
    const Clock::time_point end = Clock::now();
    std::printf("%.1f %.1f %s\n", std::max(0.0, since(deadline, end)), since(start, end),
                path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    double after = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--after" && i + 1 < argc)
            after = std::max(0.0, std::atof(argv[++i]));
        else
            letGo(a, after);
    }
    return 0;
}
