#pragma once
// A list of strings kept as a plain text file of 8-bit lines, taken byte for byte.
// Written: every line followed by CR LF. Read: a line ends at CR, at LF or at the end of the
// text, and one CR then one LF are skipped after it, so CR LF, LF and CR all end a line and
// LF CR ends two; a byte 0 ends the text. Nothing is trimmed.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitTextLines(std::string_view text);
std::string JoinTextLines(const std::vector<std::string>& lines);

// Raises EFOpenError "Cannot open file %s" when the file cannot be opened (missing, a folder,
// not readable), EReadError when reading fails, EOutOfMemory when it is too large to hold.
std::vector<std::string> LoadStringListFile(const std::string& path);

// Replaces the file safely (see ReplaceFileContents): EFCreateError, EWriteError.
void SaveStringListFile(const std::string& path, const std::vector<std::string>& lines);
