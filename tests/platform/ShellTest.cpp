#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
    bool ran() const { return std::ifstream(recordPath()).good(); }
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
    EXPECT_GT(open(link.c_str()), 32);
    EXPECT_EQ(launcher.recorded(), link + '\0');
}

TEST(Shell, ResultFollowsTheLauncherWithinTheWait) {
    const struct {
        const char* what;
        const char* then;
        const char* verb;
        bool opened;
        bool runs;
    } rows[] = {
        {"exits with success", "exit 0", "open", true, true},
        {"no verb means open", "exit 0", nullptr, true, true},
        {"refuses the link", "exit 3", "open", false, true},
        {"killed by a signal", "kill -9 $$", "open", false, true},
        {"still running after the wait", "exec /bin/sleep 4 >/dev/null 2>&1", "open", true, true},
        {"another verb", "exit 0", "print", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FakeLauncher launcher(row.then);
        EXPECT_EQ(open("https://www.example.com/", row.verb) > 32, row.opened);
        EXPECT_EQ(launcher.ran(), row.runs);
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
