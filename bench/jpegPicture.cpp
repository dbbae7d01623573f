// jpegPicture FILE [REPEATS] [--screen WxH]
// One picture as the show handles it, timed in process: load (header only), copy into a second
// holder and the first draw into the rectangle fitted to the screen (default 1920x1080), which
// decodes. In the same run, interleaved so that both see the same machine load: reading the
// file's bytes alone, through the program's reader and with a bare read() (the floors for a
// load), and `djpeg -outfile /dev/null FILE` as a whole child process. Medians of wall and CPU
// time in milliseconds; then the growth of the resident set for one loaded-and-drawn picture.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "pictures/FileBytes.h"
#include "pictures/TPicture.h"
#include "show/FitToScreen.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long residentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Sample {
    double wall = 0, cpu = 0;
};

// djpeg as a whole process: wall time and the child's user + system time.
Sample djpeg(const std::string& path) {
    const char* argv[] = {"djpeg", "-outfile", "/dev/null", path.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Sample sample;
    sample.wall = msSince(start);
    sample.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return sample;
}

struct Timing {
    Sample rawRead, read, load, copy, draw, total;
};

Sample readOnce(const std::string& path) {
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    const auto bytes = readFileBytes(path);
    // Timed before the buffer is released, as the load keeps its bytes.
    return {msSince(start), threadCpuMs() - cpu};
}

// The bare floor: read() into a buffer that is neither zeroed nor kept, as cat would.
Sample rawReadOnce(const std::string& path) {
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return {};
    const std::size_t size = std::size_t(info.st_size) + 1;
    auto* buffer = static_cast<char*>(std::malloc(size));
    std::size_t filled = 0;
    for (ssize_t got; buffer && (got = ::read(fd, buffer + filled, size - filled)) > 0;)
        filled += std::size_t(got);
    ::close(fd);
    const Sample sample{msSince(start), threadCpuMs() - cpu};
    std::free(buffer);
    return sample;
}

Timing once(const std::string& path, const QSize& screen, QImage& canvas) {
    Timing t;
    // The read and the load get the same memory: a fresh buffer costs a page fault per page,
    // a reused one none, and only the first read here pays for that.
    readOnce(path);
    t.read = readOnce(path);
    t.rawRead = rawReadOnce(path);

    TPicture preloaded, shown;
    const auto begin = Clock::now();
    const double beginCpu = threadCpuMs();
    auto start = Clock::now();
    double cpu = threadCpuMs();
    preloaded.LoadFromFile(path);
    t.load = {msSince(start), threadCpuMs() - cpu};
    start = Clock::now(), cpu = threadCpuMs();
    shown.Assign(&preloaded);
    t.copy = {msSince(start), threadCpuMs() - cpu};
    start = Clock::now(), cpu = threadCpuMs();
    {
        const FittedSize fit = fitToScreen(shown.Width(), shown.Height(), screen);
        QPainter painter(&canvas);
        shown.Draw(painter, QRect(0, 0, fit.width, fit.height));
    }
    t.draw = {msSince(start), threadCpuMs() - cpu};
    t.total = {msSince(begin), threadCpuMs() - beginCpu};
    return t;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: jpegPicture FILE [REPEATS] [--screen WxH]\n");
        return 2;
    }
    const std::string path = argv[1];
    int repeats = 7;
    QSize screen(1920, 1080);
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) {
            screen = QSize(w, h);
            ++i;
        } else {
            repeats = std::max(1, std::atoi(argv[i]));
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage canvas(screen, QImage::Format_RGB32);
    canvas.fill(Qt::black);

    // Memory first, on a fresh heap: the peak's growth over the resident set before the load.
    const long before = residentKb();
    long bitmapBytes = 0;
    {
        TPicture preloaded, shown;
        preloaded.LoadFromFile(path);
        shown.Assign(&preloaded);
        bitmapBytes = long(shown.Width()) * shown.Height() * 3;
        const FittedSize fit = fitToScreen(shown.Width(), shown.Height(), screen);
        QPainter painter(&canvas);
        shown.Draw(painter, QRect(0, 0, fit.width, fit.height));
    }
    // A picture of megabytes outgrows any peak of the start-up.
    const long growth = peakKb() - before;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const long fileBytes = long(file.tellg());

    std::vector<double> djpegWall, djpegCpu, wall, cpu, rawReadWall, readWall, loadWall, copyWall,
        drawWall;
    for (int i = 0; i < repeats; ++i) {
        const Sample d = djpeg(path);
        djpegWall.push_back(d.wall);
        djpegCpu.push_back(d.cpu);
        const Timing t = once(path, screen, canvas);
        wall.push_back(t.total.wall);
        cpu.push_back(t.total.cpu);
        rawReadWall.push_back(t.rawRead.wall);
        readWall.push_back(t.read.wall);
        loadWall.push_back(t.load.wall);
        copyWall.push_back(t.copy.wall);
        drawWall.push_back(t.draw.wall);
    }
    const double ratioWall = median(wall) / median(djpegWall);
    const double ratioCpu = median(cpu) / median(djpegCpu);
    std::printf(
        "djpeg_wall_ms %.1f djpeg_cpu_ms %.1f pixane_wall_ms %.1f pixane_cpu_ms %.1f "
        "ratio_wall %.2f ratio_cpu %.2f\n",
        median(djpegWall), median(djpegCpu), median(wall), median(cpu), ratioWall, ratioCpu);
    std::printf(
        "raw_read_ms %.2f read_ms %.2f load_ms %.2f load_per_read %.2f load_per_raw_read %.2f "
        "copy_ms %.3f draw_ms %.1f\n",
        median(rawReadWall), median(readWall), median(loadWall),
        median(loadWall) / median(readWall), median(loadWall) / median(rawReadWall),
        median(copyWall), median(drawWall));
    std::printf("file_kb %ld bitmap_kb %ld peak_growth_kb %ld budget_kb %ld\n", fileBytes / 1024,
                bitmapBytes / 1024, growth, long(double(fileBytes + bitmapBytes) * 1.1 / 1024));
    return 0;
}
