// The cost of one show step for a large JPEG shrunk to the screen, from the key to the new frame
// painted (copy, placement, the next preload, decode, scaling, paint), each step taken right
// after a run of `djpeg -outfile /dev/null` on the same file, so that both see the same load.
// Usage: showStep FILE.jpg [STEPS] [WIDTHxHEIGHT]; prints both medians and their ratio.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/showHarness.h"
#include "platform/graphics/TPicture.h"

extern char** environ;

namespace {
// Whole process, start to exit; negative when djpeg could not be run.
double djpegSeconds(const char* file) {
    const char* argv[] = {"djpeg", "-outfile", "/dev/null", file, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.jpg [STEPS] [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    int width = 1920, height = 1080;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);
    QTemporaryDir dir;
    useOffscreenScreen(dir, width, height);
    int qtArgc = 1;
    QApplication qtApp(qtArgc, argv);
    TApplication app;
    buildShowWindows(app);
    startShow({argv[1]});

    std::vector<double> stepTimes, djpegTimes;
    for (int i = 0; i < steps; ++i) {
        const double djpeg = djpegSeconds(argv[1]);
        if (djpeg < 0) {
            std::fprintf(stderr, "djpeg failed on %s\n", argv[1]);
            return 1;
        }
        djpegTimes.push_back(djpeg);
        stepTimes.push_back(timedStep());
    }
    const double step = median(stepTimes), djpeg = median(djpegTimes);
    std::printf("picture %dx%d shown as %dx%d, %d steps\n",
                frmProjector->Image1->Picture()->Width(), frmProjector->Image1->Picture()->Height(),
                frmProjector->Image1->Width(), frmProjector->Image1->Height(), steps);
    const double djpegFastest = *std::min_element(djpegTimes.begin(), djpegTimes.end());
    const double stepFastest = *std::min_element(stepTimes.begin(), stepTimes.end());
    std::printf("djpeg -outfile /dev/null (whole process): median %.1f ms (fastest %.1f ms)\n",
                djpeg * 1000, djpegFastest * 1000);
    std::printf("show step, key to painted frame: median %.1f ms (fastest %.1f ms)\n", step * 1000,
                stepFastest * 1000);
    std::printf("step / djpeg: medians %.2f, fastest %.2f (target at most 1.15)\n", step / djpeg,
                stepFastest / djpegFastest);
    app.DestroyForms();
    return 0;
}
