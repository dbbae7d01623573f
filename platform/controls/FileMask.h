#pragma once
// File masks as the file list uses them: pieces split at ";", each matched against the whole
// name without regard to case ("*" any run, "?" one character). An empty piece matches nothing.

#include <string>
#include <vector>

class FileMask {
public:
    explicit FileMask(const std::string& mask);

    bool matches(const std::string& name) const;
    const std::vector<std::string>& pieces() const { return pieces_; }

private:
    struct Piece {
        std::string pattern;
        std::string suffix;  // "*.ext" pieces: the lower-case ".ext", matched quickly
        bool suffixOnly = false;
    };
    std::vector<std::string> pieces_;
    std::vector<Piece> compiled_;
};
