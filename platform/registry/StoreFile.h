#pragma once
// The file that holds the per-user store: $XDG_CONFIG_HOME/pixane/user.reg (~/.config by default).
//
// Reading takes no lock: writers replace the file by rename, so a reader sees the old or the new
// content, never a torn one. A missing, unreadable or unparseable file reads as an empty store.
//
// Every change is a read-modify-write under an exclusive advisory lock on user.reg.lock: the new
// text goes to a temporary file in the same folder, is flushed to disk and renamed over the store.
// Two running copies therefore never lose each other's values, and a crash at any point leaves
// the old or the new file (a link is written through). A file that cannot be parsed is renamed
// aside (user.reg.bad-<time>) before it is first rewritten, so nothing is silently lost.

#include <functional>
#include <string>

#include "platform/registry/RegistryDocument.h"

class StoreFile {
public:
    // The store file's path from the environment, read afresh on each call.
    static std::string DefaultPath();

    explicit StoreFile(std::string path = DefaultPath());

    const std::string& Path() const { return path_; }

    RegistryDocument Read() const;

    // Applies edit to the current content under the lock and writes the result when edit reports
    // a change. False when the store cannot be locked, read or written; the file is then as it was.
    bool Update(const std::function<bool(RegistryDocument&)>& edit);

    // Larger files are not read; they count as unparseable.
    static constexpr long long MaxBytes = 16 << 20;

private:
    std::string path_;
};
