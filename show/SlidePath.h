#pragma once
// Entries made at the root folder hold a doubled delimiter ("//photo.jpg"); the show loads them
// with it collapsed. The entry itself is never changed.

#include <string>

// Each run of k delimiters becomes k / 2 rounded up: two become one, three or four become two.
std::string collapseDoubledDelimiters(std::string path);
