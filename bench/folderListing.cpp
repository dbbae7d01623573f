// The selection window on big folders: from setting the folder list's folder to the file list
// filled, "Number of available files" updated and the window painted; Add All of a whole folder;
// and a scroll step of both lists with the new rows painted. Each timed run of the program comes
// right after a run of `ls -f FOLDER` (whole process, output thrown away), so both see the same
// load. Usage: folderListing EMPTY_FOLDER RUNS FOLDER...; prints medians and their ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/showHarness.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TLabel.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `ls -f folder > /dev/null`, start to exit; negative when it could not be run.
double lsSeconds(const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"ls", "-f", folder.c_str(), nullptr};
    pid_t pid;
    const auto start = Clock::now();
    const int spawned =
        posix_spawnp(&pid, "ls", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void paintNow() {
    frmSelector->repaint();
    QCoreApplication::processEvents();
}

struct Figures {
    std::vector<double> program, ls;
};

void report(const char* what, const Figures& f) {
    const double program = median(f.program), ls = median(f.ls);
    std::printf("%-40s %9.2f ms   ls -f %8.2f ms   ratio %6.2f\n", what, program * 1000, ls * 1000,
                program / ls);
}

// One scroll step (a page down) of a list and its repaint, as a user's wheel or Page Down does.
double scrollStep(QAbstractScrollArea* list) {
    return seconds([list] {
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(
            bar->value() + bar->pageStep() < bar->maximum() ? bar->value() + bar->pageStep() : 0);
        list->viewport()->repaint();
    });
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s EMPTY_FOLDER RUNS FOLDER...\n", argv[0]);
        return 2;
    }
    const std::string empty = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    QTemporaryDir dir;
    useOffscreenScreen(dir, 1024, 768);
    if (chdir(empty.c_str()) != 0) {
        std::perror(empty.c_str());
        return 1;
    }
    int qtArgc = 1;
    QApplication qtApp(qtArgc, argv);
    TApplication app;
    app.SetTitle("Pixane");
    app.CreateForm(frmSelector);
    frmSelector->show();
    paintNow();
    bool failed = false;

    for (int i = 3; i < argc; ++i) {
        const std::string folder = argv[i];
        Figures listing;
        for (int run = 0; run < runs && !failed; ++run) {
            guarded([&] { frmSelector->DirectoryListBox1->SetDirectory(empty); });
            paintNow();
            const double ls = lsSeconds(folder);
            failed = ls < 0;
            listing.ls.push_back(ls);
            listing.program.push_back(seconds([&] {
                guarded([&] { frmSelector->DirectoryListBox1->SetDirectory(folder); });
                paintNow();
            }));
        }
        if (failed) {
            std::fprintf(stderr, "ls -f %s failed\n", folder.c_str());
            return 1;
        }
        std::printf("%s: %s\n", folder.c_str(),
                    frmSelector->lblNumberOfFiles->text().toUtf8().data());
        report("  folder set to list filled and painted", listing);
    }

    // Add All of the last folder into an empty slide list, then the window painted.
    const std::string last = argv[argc - 1];
    Figures addAll;
    for (int run = 0; run < runs; ++run) {
        frmSelector->btnClearSelectionClick();
        paintNow();
        addAll.ls.push_back(lsSeconds(last));
        addAll.program.push_back(seconds([] {
            guarded([] { frmSelector->btnAddAllClick(); });
            paintNow();
        }));
    }
    std::printf("Add All: %s\n", frmSelector->lblNumSelected->text().toUtf8().data());
    report("  Add All, list re-read and painted", addAll);

    // Scrolling both full lists: one page per step, the new rows painted.
    std::vector<double> files, slides;
    for (int step = 0; step < 200; ++step) {
        files.push_back(scrollStep(frmSelector->FileListBox1));
        slides.push_back(scrollStep(frmSelector->lbSelectedPics));
    }
    std::printf(
        "scroll step with repaint: file list median %.3f ms (slowest %.3f ms), "
        "slide list median %.3f ms (slowest %.3f ms)\n",
        median(files) * 1000, *std::max_element(files.begin(), files.end()) * 1000,
        median(slides) * 1000, *std::max_element(slides.begin(), slides.end()) * 1000);
    app.destroyForms();
    return 0;
}
