#pragma once
// True only for an existing entry that is not a folder (a link counts as what it points at).

#include <string>

bool fileExists(const std::string& path);
