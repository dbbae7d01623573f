// Replacing a file: the new bytes arrive whole, or the old file stays as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "base/Exceptions.h"
#include "platform/ReplaceFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileFixtures.h"

namespace {
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

TEST(ReplaceFile, ReplacesContentsAndKeepsPermissions) {
    TemporaryFolder folder;
    const std::string target = folder / "list.txt";
    writeFile(target, "old contents, longer than the new ones\r\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    replaceFileContents(target, "new\r\n");

    EXPECT_EQ(readFile(target), "new\r\n");
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"list.txt"});
}

TEST(ReplaceFile, NewFileGetsTheUsualPermissions) {
    TemporaryFolder folder;
    const mode_t previous = ::umask(027);
    replaceFileContents(folder / "new.txt", "x");
    ::umask(previous);
    EXPECT_EQ(modeOf(folder / "new.txt") & 07777, 0640u);
    EXPECT_EQ(readFile(folder / "new.txt"), "x");
}

TEST(ReplaceFile, LinksAreFollowedAndStayLinks) {
    TemporaryFolder folder;
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    writeFile(folder / "real.txt", "old");
    ASSERT_EQ(::symlink("real.txt", (folder / "link.txt").c_str()), 0);
    // A dangling chain: link to a link, relative to each link's own folder, to a missing file.
    ASSERT_EQ(::symlink("sub/hop.txt", (folder / "dangling.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../new.txt", (folder / "sub/hop.txt").c_str()), 0);
    ASSERT_EQ(::symlink("loop.txt", (folder / "loop.txt").c_str()), 0);

    replaceFileContents(folder / "link.txt", "new");
    replaceFileContents(folder / "dangling.txt", "created");

    EXPECT_TRUE(S_ISLNK(modeOf(folder / "link.txt")));
    EXPECT_EQ(readFile(folder / "real.txt"), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "dangling.txt")));
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "sub/hop.txt")));
    EXPECT_EQ(readFile(folder / "new.txt"), "created");
    EXPECT_THROW(replaceFileContents(folder / "loop.txt", "x"), EFCreateError);
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "loop.txt")));
}

TEST(ReplaceFile, WhatCannotBeCreatedRaisesFCreateErrorAndChangesNothing) {
    TemporaryFolder folder;
    writeFile(folder / "plain", "a file, not a folder");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    const std::set<std::string> before = namesIn(folder.path());
    for (const std::string& path : {folder / "plain/list.txt", folder / "missing/list.txt",
                                    folder / "sub", folder / "pipe"}) {
        try {
            replaceFileContents(path, "x");
            ADD_FAILURE() << path << " written";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message(), "Cannot create file " + path);
        }
        EXPECT_EQ(namesIn(folder.path()), before) << path;
    }
    EXPECT_EQ(readFile(folder / "plain"), "a file, not a folder");
    EXPECT_TRUE(S_ISFIFO(modeOf(folder / "pipe")));
}

// Root writes anywhere: an attempt that needs rights runs in a child that has given them up.
// The child works from inside the folder, so that only the folder's own rights count, not
// those of the folders above it (a temporary folder inside a private one).
void enterAndDropPrivileges(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0) ::_exit(1);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
}

TEST(ReplaceFile, TheRightsToTheFolderAndTheFileDecideHowItIsWritten) {
    struct RightsCase {
        const char* name;
        mode_t folderMode;
        std::optional<mode_t> fileMode;  // none: no file yet
        const char* raised;
        const char* after;  // the file's contents afterwards ("": none)
    };
    const RightsCase cases[] = {
        // No temporary may be made beside it: the file is rewritten where it stands.
        {"file writable in a folder that is not", 0555, 0666, "none", "new"},
        {"file and folder not writable", 0555, 0444, "EFCreateError", "old contents"},
        {"no file in a folder that is not writable", 0555, std::nullopt, "EFCreateError", ""},
        {"file not writable in a writable folder", 0777, 0444, "EFCreateError", "old contents"},
    };
    for (const RightsCase& c : cases) {
        TemporaryFolder folder;
        const std::string target = folder / "list.txt";
        if (c.fileMode) {
            writeFile(target, "old contents");
            ASSERT_EQ(::chmod(target.c_str(), *c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        EXPECT_EQ(errorClassInChild([&] { enterAndDropPrivileges(folder.path()); },
                                    [] { replaceFileContents("list.txt", "new"); }),
                  c.raised)
            << c.name;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
        EXPECT_EQ(readFile(target), c.after) << c.name;
        EXPECT_EQ(namesIn(folder.path()).size(), c.fileMode ? 1u : 0u) << c.name;
        if (c.fileMode) {
            EXPECT_EQ(modeOf(target) & 07777, *c.fileMode) << c.name;
        }
    }
}

TEST(ReplaceFile, AFileSizeLimitRaisesWriteErrorAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const std::string target = folder / "list.txt";
    writeFile(target, "old");
    const auto limitFileSize = [] {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails instead of ending the process
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(errorClassInChild(limitFileSize,
                                [&] { replaceFileContents(target, std::string(100000, 'x')); }),
              "EWriteError");
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"list.txt"});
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
    writeFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    // Through a temporary file, and rewritten in place where the folder may not be written.
    for (const mode_t folderMode : {0777, 0555}) {
        ASSERT_EQ(::chmod(mountPoint.c_str(), folderMode), 0);
        EXPECT_EQ(
            errorClassInChild([&] { enterAndDropPrivileges(mountPoint); },
                              [] { replaceFileContents("list.txt", std::string(1 << 20, 'x')); }),
            "EWriteError")
            << std::oct << folderMode;
        EXPECT_EQ(readFile(target), "old") << std::oct << folderMode;
        EXPECT_EQ(namesIn(mountPoint), std::set<std::string>{"list.txt"});
    }
}

TEST(ReplaceFile, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNothingElse) {
    TemporaryFolder folder;
    const std::string target = folder / "list.txt";
    // Large enough that most kills land while a file is being written or flushed.
    const auto contents = [](int n) { return std::string(4 << 20, char('a' + n % 26)); };
    writeFile(target, contents(0));
    std::mt19937 random(20261225);
    for (int round = 0; round < 100; ++round) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (int n = 1;; ++n) replaceFileContents(target, contents(n));
        }
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer failed";
        const std::string now = readFile(target);
        ASSERT_EQ(now.size(), std::size_t(4 << 20)) << "round " << round;
        EXPECT_EQ(now.find_first_not_of(now[0]), std::string::npos)
            << "round " << round << ": torn";
        // An unnamed temporary has a name of its own only between two system calls; the next
        // save removes one that a kill caught there.
        ASSERT_LE(namesIn(folder.path()).size(), 2u)
            << "round " << round << ": temporaries pile up";
    }
    replaceFileContents(target, contents(1));
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"list.txt"});
}

TEST(ReplaceFile, OnlyTemporariesThatNoWriterHoldsAreCleanedUp) {
    TemporaryFolder folder;
    const std::set<std::string> kept{"list.txt", ".pixane-00000002.tmp", ".pixane-00000003.tmp",
                                     ".pixane-xyz.tmp", "notes.tmp"};
    for (const std::string& name : kept) writeFile(folder / name, "someone's bytes");
    writeFile(folder / ".pixane-00000003.tmp", "");  // just made: its writer locks it next
    writeFile(folder / ".pixane-00000001.tmp", "half a list from a writer that died");
    // A writer at work holds its temporary locked.
    const int held = ::open((folder / ".pixane-00000002.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    replaceFileContents(folder / "list.txt", "new");

    ::close(held);
    EXPECT_EQ(namesIn(folder.path()), kept);
    EXPECT_EQ(readFile(folder / ".pixane-00000002.tmp"), "someone's bytes");
}
}  // namespace
