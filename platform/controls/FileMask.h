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
// hidden, in the user's name order (NameCollation). A folder that cannot be read gives none.
std::vector<std::string> listMatchingFiles(const std::string& folder, const FileMask& mask);
// Of the names of regular files, those that match the mask, in the user's name order.
std::vector<std::string> sortedMatches(std::vector<std::string> names, const FileMask& mask);
