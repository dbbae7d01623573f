#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/Shell.h"

namespace {
// A fake xdg-open, first on PATH, that writes each argument it got followed by a NUL.
class FakeLauncher {
public:
    explicit FakeLauncher(const std::string& then) {
        const std::string script = dir_.filePath("xdg-open").toStdString();
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                              << recordPath() << "\"\n"
                              << then << "\n";
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", dir_.path().toLocal8Bit().constData(), 1);
    }
    ~FakeLauncher() { setenv("PATH", savedPath_.c_str(), 1); }

    std::string recordPath() const { return dir_.filePath("argv").toStdString(); }
    // Whether the launcher ran, given up to wait to get that far.
    bool waitForRecord(std::chrono::milliseconds wait) const {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!std::ifstream(recordPath()).good()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::string recorded() const {
        std::ifstream in(recordPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    QTemporaryDir dir_;
    std::string savedPath_;
};

std::intptr_t open(const char* link, const char* verb = "open") {
    return ShellExecuteA(nullptr, verb, link, nullptr, nullptr, SW_SHOWNORMAL);
}
}  // namespace

TEST(Shell, HandsTheLinkOverAsOneArgumentThatNoShellInterprets) {
    FakeLauncher launcher("exit 0");
    const std::string link =
        "mailto:a@example.com?Subject=Pixane 2.1.0 (Build 60) Feedback + 1024X768"
        " $(touch x); `id` \"q\" 'q' * | & > y";
    setLaunchWaitOverride(std::chrono::seconds(30));  // until the record is whole
    EXPECT_GT(open(link.c_str()), 32);
    setLaunchWaitOverride(std::nullopt);
    EXPECT_EQ(launcher.recorded(), link + '\0');
}

TEST(Shell, ResultFollowsTheLauncherWithinTheWait) {
    using std::chrono::milliseconds;
    // A launcher that answers does so at once; a generous wait keeps a busy machine from
    // turning its answer into "still running".
    const milliseconds answers(30000);
    const struct {
        const char* what;
        const char* then;
        const char* verb;
        milliseconds wait;
        bool opened;
        bool runs;
    } rows[] = {
        {"exits with success", "exit 0", "open", answers, true, true},
        {"no verb means open", "exit 0", nullptr, answers, true, true},
        {"refuses the link", "exit 3", "open", answers, false, true},
        {"killed by a signal", "kill -9 $$", "open", answers, false, true},
        {"still running after the wait", "exec /bin/sleep 5 >/dev/null 2>&1", "open",
         milliseconds(300), true, true},
        {"another verb", "exit 0", "print", answers, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeLauncher launcher(row.then);
        setLaunchWaitOverride(row.wait);
        EXPECT_EQ(open("https://www.example.com/", row.verb) > 32, row.opened);
        setLaunchWaitOverride(std::nullopt);
        EXPECT_EQ(launcher.waitForRecord(row.runs ? answers : milliseconds(0)), row.runs);
    }
}

TEST(Shell, NoLauncherOnThePathOrNoLinkIsAFailure) {
    QTemporaryDir empty;
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", empty.path().toLocal8Bit().constData(), 1);
    EXPECT_LT(open("https://www.example.com/"), 32);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_LT(open(""), 32);
    EXPECT_LT(open(nullptr), 32);
}
