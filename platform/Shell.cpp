#include "platform/Shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/Application.h"

extern char** environ;

namespace {
ShellSeam* installedSeam = nullptr;

// xdg-open hands the link on and exits within a moment; a failure code in this time is a refusal.
constexpr auto kLaunchWait = std::chrono::milliseconds(2000);
std::optional<std::chrono::milliseconds> launchWaitOverride;
constexpr auto kPollStep = std::chrono::milliseconds(10);
constexpr int kReapInterval = 1000;  // ms

std::vector<pid_t> runningLaunchers;

void reapFinished() {
    std::erase_if(runningLaunchers, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;  // finished, or no longer ours
    });
}

// A launcher still running after the wait (a browser started in the foreground) is reaped
// later, so that it never stays behind as a zombie.
void reapLater(pid_t pid) {
    runningLaunchers.push_back(pid);
    static QPointer<QTimer> timer;
    if (!timer && QCoreApplication::instance()) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(kReapInterval);
        QObject::connect(timer, &QTimer::timeout, [] {
            guarded([] {
                reapFinished();
                if (runningLaunchers.empty() && timer) timer->stop();
            });
        });
    }
    if (timer) timer->start();
}

bool isOpenVerb(const char* operation) {
    return !operation || !*operation || qstricmp(operation, "open") == 0;
}

std::intptr_t launch(const std::string& file) {
    reapFinished();
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // The launcher starts clean: no blocked signals and no ignored ones inherited from us.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string program = "xdg-open";
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return kShellFileNotFound;

    const auto deadline =
        std::chrono::steady_clock::now() + launchWaitOverride.value_or(kLaunchWait);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kShellOpened
                                                                 : kShellNoAssociation;
        }
        if (done < 0 && errno != EINTR) return kShellOpened;  // reaped elsewhere: cannot tell
        // Windows keep painting meanwhile; input waits until the launcher has answered.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(kPollStep);
    }
    reapLater(pid);
    return kShellOpened;
}
}  // namespace

std::intptr_t ShellExecuteA(QWidget* owner, const char* operation, const char* file,
                            const char* parameters, const char* directory, int showCommand) {
    if (installedSeam) {
        ShellRequest request;
        request.owner = owner;
        request.operation = operation ? operation : "";
        request.file = file ? file : "";
        request.parameters = parameters ? parameters : "";
        request.directory = directory ? directory : "";
        request.showCommand = showCommand;
        return installedSeam->Execute(request);
    }
    if (!file || !*file) return kShellFileNotFound;
    if (!isOpenVerb(operation) || (parameters && *parameters)) return kShellNoAssociation;
    return launch(file);
}

void setShellSeam(ShellSeam* seam) { installedSeam = seam; }

void setLaunchWaitOverride(std::optional<std::chrono::milliseconds> wait) {
    launchWaitOverride = wait;
}
