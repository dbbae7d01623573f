#pragma once
// Replaces a file's contents so that a failure never destroys what was there: the bytes go to
// a temporary file beside the target, are flushed to the disk, and only then take the target's
// place in one rename. A replaced file keeps its permissions and, where allowed, its owner; a
// new one gets the usual permissions for new files. A link is followed: the file it points at is
// replaced and the link stays.

#include <string>
#include <string_view>

// Raises EFCreateError "Cannot create file %s" when the file cannot be created or replaced (no
// such folder, no right to write there or to write the file, a folder or a device in the way) and EWriteError
// "Stream write error" when writing or flushing fails (a full disk). On every failure the target
// is as it was and the temporary file is gone.
void ReplaceFileContents(const std::string& path, std::string_view bytes);
