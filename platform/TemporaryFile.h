#pragma once
// A new file beside a target, which takes the target's place only once it is whole. Where the
// file system allows, it has no name until then (O_TMPFILE), so a writer killed halfway leaves
// nothing behind; elsewhere it is named ".pixane-XXXXXXXX.tmp". Either way its writer holds a
// lock on it while it lives, which is how removeStaleTemporaries tells a dead writer's leftover
// from a file still being written.

#include <string>

class TemporaryFile {
public:
    // Created in folder, with 0666 less the umask as any new file.
    explicit TemporaryFile(const std::string& folder);
    // Removes the file unless it took the target's place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }  // errno of a failed creation
    int fd() const { return fd_; }

    // Gives the file the target's name, replacing whatever was there in one step. False, with
    // the target untouched, when that fails.
    bool placeAt(const std::string& target);

private:
    bool linkBeside();

    std::string folder_;
    std::string path_;  // empty while the file has no name
    int fd_ = -1;
    int error_ = 0;
    bool placed_ = false;
};

// Removes what writers that died left in folder: our temporary files that no one holds.
void removeStaleTemporaries(const std::string& folder);
