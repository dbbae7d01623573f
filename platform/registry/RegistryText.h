#pragma once
// The store file's text: the registry's export format, version 5.00.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Pixane\Settings]
//   "Dir"="/home/ann/Pictures"
//   "seRT"=dword:0000000a
//   "Other"=hex(2):25,48,4f,4d,45,25,00
//
// Quoted strings are REG_SZ in UTF-8 with \\ and \" escaped; dword: is REG_DWORD; hex: is
// REG_BINARY and hex(N): any other type N (hexadecimal), continued over lines with a trailing
// backslash. Unlike the export tool, hex data of text types is the value's bytes as this program
// reads them (8-bit text), not UTF-16: the file is ours, and this keeps every byte of a path.
// Lines end in LF; CR LF is accepted. Lines starting with ";" are comments and are not kept.

#include <string>
#include <string_view>

#include "platform/registry/RegistryDocument.h"

inline constexpr std::string_view kRegistryTextHeader = "Windows Registry Editor Version 5.00";

struct RegistryParse {
    RegistryDocument document;
    std::string error;  // empty when the whole text was understood
    int line = 0;       // 1-based line of the error

    bool ok() const { return error.empty(); }
};

// An empty text is an empty store. Anything not understood fails the whole text.
RegistryParse parseRegistryText(std::string_view text);

std::string formatRegistryText(const RegistryDocument& document);
