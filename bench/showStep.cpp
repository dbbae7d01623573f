// The cost of one show step for a large picture shrunk to the screen, from the key to the new
// frame painted (copy, placement, the next preload, whatever the first draw still has to do,
// scaling, paint), with pictures prepared ahead and without, side by side in one run:
// - after a wait: the key comes once the slide has been up for WAIT ms (default 1000, a 1 s
//   timer), each wait beginning with a run of `djpeg -outfile /dev/null` on the same file for
//   JPEGs (or for the JPEG given as DJPEG_FILE, which other kinds are measured against), so
//   that both see the same load;
// - at once: keys back to back, as when Space is held down; also as the ratio of the two modes
//   within each round, which the machine's changing load moves less.
// Usage: showStep FILE [STEPS] [WIDTHxHEIGHT] [WAIT] [DJPEG_FILE]; prints the medians and their
// ratio to djpeg's of DJPEG_FILE (default FILE when it is a JPEG).
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/showHarness.h"
#include "pictures/TPicture.h"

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

bool isJpeg(const std::string& path) {
    const std::string tail = path.substr(path.size() > 4 ? path.size() - 4 : 0);
    return tail == ".jpg" || tail == "againstDjpeg";
}

struct Figures {
    std::vector<double> afterWait, atOnce;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [STEPS] [WIDTHxHEIGHT] [WAIT] [DJPEG_FILE]\n",
                     argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    int width = 1920, height = 1080;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);
    const int waitMs = argc > 4 ? std::atoi(argv[4]) : 1000;
    const std::string reference = argc > 5 ? argv[5] : isJpeg(file) ? file : "";
    const bool againstDjpeg = !reference.empty();
    ShowBench bench(argv, width, height);

    // Both modes in turn, a few steps each, so that both see the machine as it is.
    Figures figures[2];  // [0] unprepared, [1] prepared
    std::vector<double> roundAtOnce[2];  // each round's median of keys at once
    std::vector<double> djpegTimes;
    startShow({file});
    const int rounds = std::max(1, steps / 3);
    for (int round = 0; round < rounds; ++round)
        for (int mode = 0; mode < 2; ++mode) {
            PictureWorker::setEnabled(mode == 1);
            timedStep();  // its preload is the first one made in this mode
            for (int i = 0; i < 3; ++i) {
                const auto shown = std::chrono::steady_clock::now();
                if (againstDjpeg) {
                    const double djpeg = djpegSeconds(reference.c_str());
                    if (djpeg < 0) {
                        std::fprintf(stderr, "djpeg failed on %s\n", reference.c_str());
                        return 1;
                    }
                    djpegTimes.push_back(djpeg);
                }
                std::this_thread::sleep_until(shown + std::chrono::milliseconds(waitMs));
                figures[mode].afterWait.push_back(timedStep());
            }
            std::vector<double> keys;
            for (int i = 0; i < 3; ++i) keys.push_back(timedStep());
            figures[mode].atOnce.insert(figures[mode].atOnce.end(), keys.begin(), keys.end());
            roundAtOnce[mode].push_back(medianOf(keys));
        }
    PictureWorker::setEnabled(true);

    std::printf("%s: picture %dx%d shown as %dx%d, %d steps a figure\n", file.c_str(),
                frmProjector->Image1->Picture()->Width(), frmProjector->Image1->Picture()->Height(),
                frmProjector->Image1->Width(), frmProjector->Image1->Height(), rounds * 3);
    const double djpeg = medianOf(djpegTimes);
    if (againstDjpeg)
        std::printf("  djpeg -outfile /dev/null %s (whole process): median %.1f ms\n",
                    reference == file ? "of the same file" : reference.c_str(), djpeg * 1000);
    const auto row = [&](const char* what, const std::vector<double>& unprepared,
                         const std::vector<double>& prepared) {
        const double before = medianOf(unprepared), after = medianOf(prepared);
        std::printf("  key to painted frame, %s: unprepared %.1f ms, prepared %.1f ms", what,
                    before * 1000, after * 1000);
        if (againstDjpeg) std::printf(" (%.3f x djpeg)", after / djpeg);
        std::printf("\n");
    };
    row("key after the wait", figures[0].afterWait, figures[1].afterWait);
    row("keys at once", figures[0].atOnce, figures[1].atOnce);
    // Both modes of a round saw the machine alike: their ratio is steadier than either figure.
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
        ratios.push_back(roundAtOnce[1][std::size_t(round)] / roundAtOnce[0][std::size_t(round)]);
    const auto faster = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r <= 1; });
    std::printf("  keys at once, prepared against unprepared in the same round: median %.3f x, "
                "no slower in %td of %d rounds\n",
                medianOf(ratios), faster, rounds);
    return 0;
}
