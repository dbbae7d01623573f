#pragma once
// The store's writer tool as a real process beside the test (tools/registry-writer), on the
// store of the test's environment.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>
#include <vector>

extern char** environ;

// Starts the tool with args; its output goes to outputFd when one is given.
inline pid_t startWriter(std::vector<std::string> args, int outputFd = -1) {
    const std::string tool =
        QCoreApplication::applicationDirPath().toStdString() + "/../tools/registry-writer";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) ::posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0)
        << tool;
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Another process holding the store's lock for as long as this object lives (at most a minute).
class LockHolder {
public:
    LockHolder() {
        int channel[2];
        if (::pipe(channel) != 0) return;
        pid_ = startWriter({"hold", "60"}, channel[1]);
        ::close(channel[1]);
        char said[5] = {};
        held_ = ::read(channel[0], said, 4) == 4 && std::string(said) == "held";
        ::close(channel[0]);
    }
    ~LockHolder() {
        if (pid_ > 0) ::kill(pid_, SIGKILL), waitFor(pid_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // Still holding: it has neither been waited out nor ended.
    bool stillHolding() const {
        int status = 0;
        return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};
