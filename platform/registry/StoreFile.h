#pragma once
// The file that holds the per-user store: $XDG_CONFIG_HOME/pixane/user.reg (~/.config by default).
//
// Reading takes no lock: writers replace the file by rename, so a reader sees the old or the new
// content, never a torn one. A missing, unreadable or unparseable file reads as an empty store,
// and so does anything but a regular file (a FIFO there cannot hold up a start).
//
// Every change is a read-modify-write under an exclusive advisory lock on user.reg.lock, waited
// for a bounded time: the new text goes to a temporary file in the same folder, is flushed to
// disk and renamed over the store. Two running copies therefore never lose each other's values,
// and a crash at any point leaves the old or the new file (a link is written through). A file
// that cannot be parsed is given a second name (user.reg.bad-<time>) before it is first
// rewritten, so nothing is silently lost.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/registry/RegistryDocument.h"
#include "platform/registry/StoreFailure.h"

class StoreFile {
public:
    // The store file's path from the environment, read afresh on each call.
    static std::string defaultPath();

    explicit StoreFile(std::string path = defaultPath());

    const std::string& path() const { return path_; }

    // The content now; an unchanged file is not parsed again.
    std::shared_ptr<const RegistryDocument> read() const;

    // How long a change waits for another process's lock before it fails: a few of that
    // process's writes, even on a slow disk.
    static constexpr std::chrono::milliseconds kWriteLockWait{3000};

    // Applies edit to the current content under the lock and writes the result when edit reports
    // a change. Fails when the store cannot be locked within lockWait, read or written, naming the
    // step; the file is then as it was.
    StoreChange update(const std::function<bool(RegistryDocument&)>& edit,
                       std::chrono::milliseconds lockWait = kWriteLockWait);

    // Larger files are not read; they count as unparseable.
    static constexpr long long kMaxBytes = 16 << 20;

private:
    std::string path_;
};
