#pragma once
// The running program's own file, for reading what the build put into it (its version block).

#include <optional>
#include <string>

// A path that opens the running program's file: the running image itself, even when the file
// has been replaced on disk meanwhile.
std::string programFileName();

// Tests may point it at another file; std::nullopt gives the running program's file again.
void setProgramFileNameOverride(std::optional<std::string> fileName);
