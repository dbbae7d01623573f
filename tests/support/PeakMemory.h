#pragma once
// The growth of the process's peak resident memory from a point on (Linux resets the peak to
// the current size when 5 is written to clear_refs), for the tests and benchmarks that hold
// pictures to a memory budget.

#include <fstream>
#include <string>

inline long processStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = processStatusKiB("VmRSS:");
    }
    long growthKiB() const { return processStatusKiB("VmHWM:") - start_; }

private:
    long start_;
};
