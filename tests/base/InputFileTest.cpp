// Opening a file for reading: only a regular file opens, and nothing else can make it wait.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "base/InputFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileFixtures.h"

// Opening a pipe for reading normally blocks until a writer appears, so each case is tried in a
// child process, where a hang cannot stall the test itself.
TEST(InputFile, OnlyARegularFileOpensAndNothingWaits) {
    TemporaryFolder folder;
    writeFile(folder / "file.txt", "12345");
    // The target is relative and resolves against the link's own folder, so the link opens as the
    // 5-byte file.
    ASSERT_EQ(::symlink("file.txt", (folder / "link.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "socket";
    // Copies one byte less than the field holds; the address was zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        const char* outcome;  // open and size, or refused, or missing
    };
    // Only a path that does not exist counts as missing. Going through a regular file as if it
    // were a folder, as in "file.txt/x", is refused instead.
    const Case cases[] = {
        {folder / "file.txt", "open 5"}, {folder / "link.txt", "open 5"},
        {folder / "missing", "missing"}, {folder / "file.txt/x", "refused"},
        {folder.path(), "refused"},      {folder / "pipe", "refused"},
        {"/dev/zero", "refused"},        {socketPath, "refused"},
    };
    for (const Case& c : cases) {
        const std::string outcome = runInChild(
            {},
            [&] {
                const InputFile file(c.path);
                if (file.isOpen()) return "open " + std::to_string(file.size());
                return std::string(file.missing() ? "missing" : "refused");
            },
            10);
        EXPECT_EQ(outcome, c.outcome) << c.path;
    }
    ::close(server);
}
