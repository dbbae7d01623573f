// How soon a picture's work made ahead on the worker stops once the show lets go of it (Esc, a
// new load): each file is loaded as the show preloads it, prepared at the size the show draws
// it on a 1920 x 1080 screen (shrink on), and let go of after a while (--after, milliseconds,
// default 150).
//
//   pictureLetGo [--after MS] FILE...
// Prints one line per file: the milliseconds the worker ran on after the picture was let go of
// (0 when the work had ended before), then the path.

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "base/Exceptions.h"
#include "pictures/PictureWorker.h"
#include "pictures/TPicture.h"
#include "show/FitToScreen.h"

namespace {

using Clock = std::chrono::steady_clock;

double letGo(const std::string& path, int afterMs) {
    TPicture picture;
    picture.LoadFromFile(path);
    const FittedSize fit = fitToScreen(picture.Width(), picture.Height(), QSize(1920, 1080));
    picture.prepare(QSize(fit.width, fit.height));
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    if (!PictureWorker::busy()) return 0;
    const Clock::time_point start = Clock::now();
    picture.Clear();
    while (PictureWorker::busy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int afterMs = 150;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--after") == 0) {
        afterMs = std::atoi(argv[2]);
        first = 3;
    }
    for (int i = first; i < argc; ++i) {
        try {
            std::printf("%8.1f ms  %s\n", letGo(argv[i], afterMs), argv[i]);
        } catch (const Exception& error) {
            std::printf("%s: %s  %s\n", error.ClassName(), error.Message().c_str(), argv[i]);
        }
    }
    PictureWorker::waitIdle();
    return 0;
}
