// Time of the settings at start-up and at close, through the selection window's own LoadSettings
// and SaveSettings on a store in XDG_CONFIG_HOME (each save is five replaces of the file, each
// flushed to the disk). Usage: settingsSave [RUNS]; prints medians and the slowest run in ms.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/controls/TSpinEdit.h"
#include "selection/TfrmSelector.h"

namespace {

struct Times {
    double median, slowest;
};

Times measure(int runs, const std::function<void(int)>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 51;
    QApplication app(argc, argv);
    TfrmSelector form;
    form.LoadSettings();
    // A value that differs on every run, so that each save really rewrites the file.
    const Times save = measure(runs, [&](int i) {
        form.seRunningTime->SetValue(i % 300);
        form.SaveSettings();
    });
    const Times load = measure(runs, [&](int) { form.LoadSettings(); });
    std::printf("save (5 values): median %.2f ms, slowest %.2f ms over %d runs\n", save.median,
                save.slowest, runs);
    std::printf("load (5 values): median %.2f ms, slowest %.2f ms over %d runs\n", load.median,
                load.slowest, runs);
}
