// Replacing a file: the new bytes arrive whole, or the old file stays as it was.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

#include "platform/Exceptions.h"
#include "platform/ReplaceFile.h"
#include "tests/platform/FileFixtures.h"

namespace {
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// Runs body in a child process after setup, and returns the class name of the error it raised
// ("none" when it raised nothing). Limits and lost privileges stay in the child.
std::string errorClassInChild(const std::function<void()>& setup,
                              const std::function<void()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string raised = "none";
        setup();
        try {
            body();
        } catch (const Exception& error) {
            raised = error.ClassName();
        } catch (...) {
            raised = "other";
        }
        (void)!::write(channel[1], raised.data(), raised.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string raised;
    char buffer[64];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        raised.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return raised.empty() ? "child died" : raised;
}

TEST(ReplaceFile, ReplacesContentsAndKeepsPermissions) {
    TemporaryFolder folder;
    const std::string target = folder / "list.txt";
    WriteFile(target, "old contents, longer than the new ones\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    ReplaceFileContents(target, "new\r\n");

    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"list.txt"});
}

TEST(ReplaceFile, NewFileGetsTheUsualPermissions) {
    TemporaryFolder folder;
    const mode_t previous = ::umask(027);
    ReplaceFileContents(folder / "new.txt", "x");
    ::umask(previous);
    EXPECT_EQ(modeOf(folder / "new.txt") & 07777, 0640u);
    EXPECT_EQ(ReadFile(folder / "new.txt"), "x");
}

TEST(ReplaceFile, ALinkIsFollowedAndStaysALink) {
    TemporaryFolder folder;
    WriteFile(folder / "real.txt", "old");
    ASSERT_EQ(::symlink("real.txt", (folder / "link.txt").c_str()), 0);

    ReplaceFileContents(folder / "link.txt", "new");

    EXPECT_TRUE(S_ISLNK(modeOf(folder / "link.txt")));
    EXPECT_EQ(ReadFile(folder / "real.txt"), "new");
}

TEST(ReplaceFile, WhatCannotBeCreatedRaisesFCreateErrorAndChangesNothing) {
    TemporaryFolder folder;
    WriteFile(folder / "plain", "a file, not a folder");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    const std::set<std::string> before = NamesIn(folder.path());
    for (const std::string& path : {folder / "plain/list.txt", folder / "missing/list.txt",
                                    folder / "sub", folder / "pipe"}) {
        try {
            ReplaceFileContents(path, "x");
            ADD_FAILURE() << path << " written";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot create file " + path);
        }
        EXPECT_EQ(NamesIn(folder.path()), before) << path;
    }
    EXPECT_EQ(ReadFile(folder / "plain"), "a file, not a folder");
    EXPECT_TRUE(S_ISFIFO(modeOf(folder / "pipe")));
}

TEST(ReplaceFile, WithoutTheRightToWriteNothingIsReplaced) {
    struct RightsCase {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    const RightsCase cases[] = {
        {"folder not writable", 0555, 0666},
        {"file not writable in a writable folder", 0777, 0444},
    };
    // Root writes anywhere: the attempt runs in a child that has given up its privileges.
    const auto dropPrivileges = [] {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
    };
    for (const RightsCase& c : cases) {
        TemporaryFolder folder;
        const std::string target = folder / "list.txt";
        WriteFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        EXPECT_EQ(errorClassInChild(dropPrivileges, [&] { ReplaceFileContents(target, "new"); }),
                  "EFCreateError")
            << c.name;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
        EXPECT_EQ(ReadFile(target), "old") << c.name;
        EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"list.txt"}) << c.name;
    }
}

TEST(ReplaceFile, AFileSizeLimitRaisesWriteErrorAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const std::string target = folder / "list.txt";
    WriteFile(target, "old");
    const auto limitFileSize = [] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails instead of ending the process
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(errorClassInChild(limitFileSize,
                                [&] { ReplaceFileContents(target, std::string(100000, 'x')); }),
              "EWriteError");
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(NamesIn(folder.path()), std::set<std::string>{"list.txt"});
}

TEST(ReplaceFile, AFullFileSystemRaisesWriteErrorAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const std::string mountPoint = folder / "small";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    // Unmounted on every path, so that the temporary folder can go.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> mounted(
        &mountPoint, [](const std::string* point) { ::umount(point->c_str()); });
    const std::string target = mountPoint + "/list.txt";
    WriteFile(target, "old");
    EXPECT_THROW(ReplaceFileContents(target, std::string(1 << 20, 'x')), EWriteError);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(NamesIn(mountPoint), std::set<std::string>{"list.txt"});
}
}  // namespace
