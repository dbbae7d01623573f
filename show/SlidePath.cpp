#include "show/SlidePath.h"

std::string collapseDoubledDelimiters(std::string path) {
    // Delete the first of each adjacent pair, then move on whether or not a character went.
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/') path.erase(i, 1);
    return path;
}
