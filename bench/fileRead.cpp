// Reading a picture file whole, as the preload does, beside the same read into a buffer that is
// cleared first (a std::vector of the file's size): fresh buffers each time, freed before the
// next read, the files in the page cache. Usage: fileRead ROUNDS FILE...; prints the medians in
// milliseconds and their ratio.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pictures/FileBytes.h"
#include "pictures/PixelBuffer.h"

namespace {
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference: a buffer of the file's size, cleared as std::vector does, then one read.
std::size_t readCleared(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::vector<std::uint8_t> bytes(std::size_t(::lseek(fd, 0, SEEK_END)) + 1);
    ::lseek(fd, 0, SEEK_SET);
    std::size_t filled = 0;
    for (ssize_t got; (got = ::read(fd, bytes.data() + filled, bytes.size() - filled)) > 0;)
        filled += std::size_t(got);
    ::close(fd);
    return filled;
}
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS FILE...\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    keepLargeBuffersMapped();  // the heap as the program sets it
    for (int f = 2; f < argc; ++f) {
        const std::string path = argv[f];
        std::vector<double> program, cleared;
        for (int round = 0; round < rounds; ++round) {
            auto start = Clock::now();
            const std::size_t size = readFileBytes(path)->size();
            program.push_back(since(start));
            start = Clock::now();
            if (readCleared(path) != size) {
                std::fprintf(stderr, "%s changed while read\n", path.c_str());
                return 1;
            }
            cleared.push_back(since(start));
        }
        const double ours = median(program), reference = median(cleared);
        std::printf("%s: read %.2f ms, into a cleared buffer %.2f ms (%.2f x)\n", path.c_str(),
                    ours, reference, ours / reference);
    }
    return 0;
}
