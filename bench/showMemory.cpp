// A long show over many large pictures with auto-repeat: resident memory and open files per step.
// Usage: showMemory [--unprepared] STEPS FILE...; prints the peak resident size of the show's
// first second (from the click on Show, with the first slide up), of the first and the last 100
// of STEPS keys back to back, of 100 more steps taken at rest (the steady peak: each key once the
// next slide's work has ended, so that one picture is shown and one prepared, as in a timed
// show), the process's peak, and the count of open files (event wake-ups aside) after the first
// round through the files and at the end. Keys back to back hold less: a slide whose work has not
// ended when the next key comes is let go unfinished. The peaks are the kernel's own high-water
// mark, reset as each window begins, so that memory held for a moment inside a step (or freed a
// moment after it) counts.
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/showHarness.h"

namespace {
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Lets the high-water mark start again from the present resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Descriptors other than event wake-ups: each thread of Qt's own thread pool holds one of those,
// and the pool starts its threads as the painting asks for them, up to its size.
long openFiles() {
    const QDir descriptors("/proc/self/fd");
    long count = 0;
    for (const QString& name :
         descriptors.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char target[64] = {};
        const QByteArray path = descriptors.filePath(name).toLocal8Bit();
        if (readlink(path.constData(), target, sizeof target - 1) < 0 ||
            std::strcmp(target, "anon_inode:[eventfd]") != 0)
            ++count;
    }
    return count;
}
}  // namespace

int main(int argc, char** argv) {
    const int first = takeModeOption(argc, argv);
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--unprepared] STEPS FILE...\n", argv[0]);
        return 2;
    }
    const int steps = std::atoi(argv[first]);
    const std::vector<std::string> slides(argv + first + 1, argv + argc);
    ShowBench bench(argv, 1920, 1080);
    resetPeak();
    const auto click = std::chrono::steady_clock::now();
    startShow(slides);
    while (std::chrono::steady_clock::now() < click + std::chrono::seconds(1))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const long startPeak = statusKiB("VmHWM:");

    // Counted once every picture has been shown: fonts and the like are opened on first use.
    long filesBefore = openFiles();
    const int window = std::min(100, steps);
    long processPeak = statusKiB("VmHWM:"), early = 0, late = 0;
    double seconds = 0;
    for (int i = 0; i < steps; ++i) {
        if (i == 0 || i == steps - window) resetPeak();
        seconds += timedStep();
        if (i == window - 1) early = statusKiB("VmHWM:");
        if (std::size_t(i + 1) == slides.size()) filesBefore = openFiles();
        processPeak = std::max(processPeak, statusKiB("VmHWM:"));
    }
    late = statusKiB("VmHWM:");
    resetPeak();
    for (int i = 0; i < window; ++i) {
        PictureWorker::waitIdle();
        QCoreApplication::processEvents();  // the worker's notice that the work has ended
        timedStep();
    }
    PictureWorker::waitIdle();
    QCoreApplication::processEvents();
    const long atRest = statusKiB("VmHWM:");
    processPeak = std::max(processPeak, atRest);
    const long filesAfter = openFiles();
    std::printf("%s: steps %d over %zu files, %.1f ms a step\n", showMode(), steps, slides.size(),
                seconds * 1000 / steps);
    std::printf(
        "  peak RSS first %d steps %ld KiB, last %d steps %ld KiB (%+.1f%%); process "
        "peak %ld KiB\n",
        window, early, window, late, 100.0 * (late - early) / early, processPeak);
    std::printf("  peak RSS of %d steps at rest %ld KiB (%.3f x the last %d back to back)\n",
                window, atRest, double(atRest) / late, window);
    std::printf(
        "  peak RSS in the show's first second %ld KiB: %.3f x the steady peak (at rest), "
        "%.3f x the last %d steps back to back\n",
        startPeak, double(startPeak) / atRest, double(startPeak) / late, window);
    std::printf("  open files after the first round %ld, at the end %ld\n", filesBefore,
                filesAfter);
    const bool flat =
        late <= early * 1.05 && startPeak <= atRest * 1.05 && filesAfter <= filesBefore;
    return flat ? 0 : 1;
}
