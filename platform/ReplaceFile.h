#pragma once
// Replaces a file's contents so that a failure never destroys what was there: the bytes go to
// a temporary file beside the target (see TemporaryFile), are flushed to the disk, and only then
// take the target's place in one rename. A replaced file keeps its permissions and, where
// allowed, its owner; a new one gets the usual permissions for new files. A link is followed: the
// file it points at is replaced, or created when the link dangles, and the link stays. A file
// that may be written in a folder that may not is rewritten in place instead (see the source for
// what a crash then leaves).

#include <string>
#include <string_view>

// Raises EFCreateError "Cannot create file %s" when the file cannot be created or replaced (no
// such folder, no right to write there or to write the file, a folder or a device in the way) and
// EWriteError "Stream write error" when writing or flushing fails (a full disk). On every failure
// the temporary file is gone and the target is as it was, short of a write that fails part-way
// through a rewrite in place.
void replaceFileContents(const std::string& path, std::string_view bytes);
