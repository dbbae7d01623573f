#pragma once
// Runs a piece of code in a child process: limits and lost privileges stay there, and code that
// would hang is ended by an alarm instead of holding up the suite.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "base/Exceptions.h"

// What body gave in a child after setup (none when empty): its result, the class name of the error
// it raised, "hung" when it was still running after timeoutSeconds, or "child died".
inline std::string runInChild(const std::function<void()>& setup,
                              const std::function<std::string()>& body,
                              unsigned timeoutSeconds = 30) {
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(timeoutSeconds);
        std::string outcome;
        try {
            if (setup) setup();
            outcome = body();
        } catch (const Exception& error) {
            outcome = error.ClassName();
        } catch (...) {
            outcome = "other";
        }
        (void)!::write(channel[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, std::size_t(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "child died";
}

// Runs body in a child and gives the class name of the error it raised, "none" when none.
inline std::string errorClassInChild(const std::function<void()>& setup,
                                     const std::function<void()>& body) {
    return runInChild(setup, [&] { return body(), std::string("none"); });
}
