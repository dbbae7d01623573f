#pragma once
// Why a change of the store did not happen: the step that failed and the system's error number
// there. The user sees only that the value could not be stored; this tells which of the causes
// it was.

#include <optional>
#include <string>

enum class StoreStep {
    MakeFolder,     // making the store's folder (or something else stands in its place)
    Lock,           // opening the lock file, or having the lock within the wait (ETIMEDOUT)
    Read,           // reading the present store, which a rewrite would otherwise lose
    CheckWritable,  // the present store may not be written
    SetAside,       // giving an unparseable store its second name before it is rewritten
    Write,          // replacing the store with the new content
};

struct StoreFailure {
    StoreStep step;
    int error;  // errno

    bool operator==(const StoreFailure&) const = default;
};

// "lock: Connection timed out", for developers' messages.
std::string describeStoreFailure(const StoreFailure& failure);

// What a change came to: done (written, or nothing to change), or why not.
struct StoreChange {
    std::optional<StoreFailure> failure;

    bool done() const { return !failure; }
};
