#pragma once
// The table of registered picture file formats: (extension, description, kind) in registration
// order. The built-in kinds come first (BuiltInFormats.cpp), then JPEG's two entries.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pictures/TGraphic.h"

using GraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

struct FileFormat {
    std::string extension;  // lower case, without the dot
    std::string description;
    GraphicFactory create;
};

// Appends an entry. Later entries win over earlier ones with the same extension.
void registerFileFormat(const std::string& extension, const std::string& description,
                        GraphicFactory factory);

// The whole table, built-in entries first; filled on first use.
const std::vector<FileFormat>& fileFormats();

// Searches from the last entry towards the first, without regard to letter case; nullptr when
// no entry matches. The pointer stays valid until the next registration.
const FileFormat* findFileFormat(const std::string& extension);

// The characters after the last "." of path, provided no "/" and no ":" follow it; else "".
std::string pictureExtension(const std::string& path);

// Called once when the table is first used. Each kind's file adds its own lines there.
void registerBuiltInFormats();
void registerJpegFormats();
