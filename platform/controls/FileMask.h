#pragma once
// File masks as the file list uses them: pieces split at ";", each matched against the whole
// name without regard to case ("*" any run, "?" one character). An empty piece matches nothing.

#include <string>
#include <vector>

class FileMask {
public:
    explicit FileMask(const std::string& mask);

    bool Matches(const std::string& name) const;
    const std::vector<std::string>& Pieces() const { return pieces_; }

private:
    struct Piece {
        std::string pattern;
        std::string suffix;  // "*.ext" pieces: the lower-case ".ext", matched quickly
        bool suffixOnly = false;
    };
    std::vector<std::string> pieces_;
    std::vector<Piece> compiled_;
};

// The regular files of folder (symbolic links to one count) that match the mask and are not
// hidden, sorted by name without regard to case. A folder that cannot be read gives none.
std::vector<std::string> listMatchingFiles(const std::string& folder, const FileMask& mask);

// Name order without regard to case: the characters of the UTF-8 names, simply case-folded (as
// the file system's own name comparison folds them), in code point order; bytes break ties.
bool nameLessNoCase(const std::string& a, const std::string& b);
