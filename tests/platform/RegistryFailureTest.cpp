// A change of the store that fails tells which step failed and the system's error there, while
// the user's text stays "Failed to set data for '<name>'".

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "base/Exceptions.h"
#include "platform/registry/StoreFailure.h"
#include "platform/registry/TRegistry.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

// Root may write anywhere: the change runs as a user who owns the store's files and no more. It
// works from inside the configuration folder, named by a path that does not pass through the
// folders above it (the test's private home), so that only the store's own rights count.
void becomeOwnerOf(const std::string& config) {
    if (::chdir(config.c_str()) != 0) ::_exit(1);
    ::setenv("XDG_CONFIG_HOME", "/proc/self/cwd", 1);
    if (::getuid() != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(config))
        (void)!::lchown(entry.path().c_str(), 65534, 65534);
    (void)!::chown(config.c_str(), 65534, 65534);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
}

void limitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);  // the write then fails instead of ending the process
    const rlimit limit{8, 8};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

TEST(RegistryFailure, EachFailedChangeNamesItsStepAndTheSystemsError) {
    const std::string settings = std::string(kStoreHeader) + kSettingsSection;
    struct Case {
        const char* name;
        std::function<void(const StoreFolder&)> prepare;
        StoreFailure failure;
        bool sizeLimit = false;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const StoreFolder& s) { writeFile(s.folder(), "not a folder"); },
         {StoreStep::MakeFolder, ENOTDIR}},
        {"a folder where the lock file should be",
         [](const StoreFolder& s) {
             ::mkdir(s.folder().c_str(), 0700), ::mkdir((s.store() + ".lock").c_str(), 0700);
         },
         {StoreStep::Lock, EISDIR}},
        {"a folder where the store should be",
         [](const StoreFolder& s) {
             ::mkdir(s.folder().c_str(), 0700), ::mkdir(s.store().c_str(), 0700);
         },
         {StoreStep::Read, EISDIR}},
        {"a store that may not be written",
         [&](const StoreFolder& s) {
             s.writeStore(settings);
             ::chmod(s.store().c_str(), 0444);
         },
         {StoreStep::CheckWritable, EACCES}},
        {"an unparseable store in a folder that may not be written",
         [](const StoreFolder& s) {
             s.writeStore("not a registry file\n");
             writeFile(s.store() + ".lock", "");
             ::chmod(s.folder().c_str(), 0500);
         },
         {StoreStep::SetAside, EACCES}},
        {"a disk that takes no more than a few bytes",
         [&](const StoreFolder& s) { s.writeStore(settings); },
         {StoreStep::Write, EFBIG}, true},
    };
    for (const Case& c : cases) {
        StoreFolder store;
        c.prepare(store);
        const std::string config = store.config();
        const std::string outcome = runInChild(
            [&] {
                if (c.sizeLimit) limitFileSize();
                becomeOwnerOf(config);
            },
            [] {
                TRegistry reg;
                std::string seen;
                if (reg.OpenKey("\\Software\\Pixane\\Settings", true)) {
                    try {
                        reg.WriteInteger("seRT", 6);
                    } catch (const ERegistryException& e) {
                        seen = e.Message() + ", ";
                    }
                }
                const auto& failure = reg.lastFailure();
                return seen + (failure ? describeStoreFailure(*failure) : "done");
            });
        // Where the key is there already, the write fails; else creating it did.
        const bool keyThere = c.failure.step == StoreStep::CheckWritable ||
                              c.failure.step == StoreStep::Write;
        EXPECT_EQ(outcome, std::string(keyThere ? "Failed to set data for 'seRT', " : "") +
                               describeStoreFailure(c.failure))
            << c.name;
        ::chmod(store.folder().c_str(), 0700);
    }
}
