// A long show over many large JPEGs with auto-repeat: resident memory and open files per step.
// Usage: showMemory STEPS FILE.jpg...; prints the peak resident size of the first and the last
// 100 steps and the open file count before and after.
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/showHarness.h"

namespace {
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

long openFiles() {
    return long(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STEPS FILE.jpg...\n", argv[0]);
        return 2;
    }
    const int steps = std::atoi(argv[1]);
    const std::vector<std::string> slides(argv + 2, argv + argc);
    QTemporaryDir dir;
    useOffscreenScreen(dir, 1920, 1080);
    int qtArgc = 1;
    QApplication qtApp(qtArgc, argv);
    TApplication app;
    buildShowWindows(app);
    startShow(slides);

    const long filesBefore = openFiles();
    std::vector<long> resident;
    double seconds = 0;
    for (int i = 0; i < steps; ++i) {
        seconds += timedStep();
        resident.push_back(residentKiB());
    }
    const long filesAfter = openFiles();
    const int window = std::min(100, steps);
    const long first = *std::max_element(resident.begin(), resident.begin() + window);
    const long last = *std::max_element(resident.end() - window, resident.end());
    std::printf("steps %d over %zu files, %.1f ms a step\n", steps, slides.size(),
                seconds * 1000 / steps);
    std::printf("peak RSS first %d steps %ld KiB, last %d steps %ld KiB (%+.1f%%)\n", window, first,
                window, last, 100.0 * (last - first) / first);
    std::printf("open files before %ld, after %ld\n", filesBefore, filesAfter);
    app.DestroyForms();
    const bool flat = last <= first * 1.05 && filesAfter <= filesBefore;
    return flat ? 0 : 1;
}
