#pragma once
// Reads a picture file whole: opened for reading only, closed on every path.

#include <memory>
#include <string>

#include "base/FileContent.h"

// Raises EFOpenError "Cannot open file %s" when the path is missing, not a regular file or not
// readable, EReadError when reading fails, EOutOfMemory when the file exceeds the limits record.
std::shared_ptr<const FileContent> readFileBytes(const std::string& path);
