#pragma once
// Version information of a program file. The build puts a VS_VERSIONINFO block (the binary layout
// of a Windows version resource, little-endian) into an ELF section of its own, ".versioninfo";
// these read it back from any ELF file. Only the root block "\" (the fixed file information) can
// be queried.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr const char* kVersionSectionName = ".versioninfo";
inline constexpr std::uint32_t kVersionSignature = 0xFEEF04BD;

// The root block's value, as stored.
struct VS_FIXEDFILEINFO {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Size in bytes of the file's version block; 0 when the file cannot be read, is not ELF or has no
// valid block. *handle (if given) is set to 0, to be passed on to GetFileVersionInfoA.
std::uint32_t GetFileVersionInfoSizeA(const char* fileName, std::uint32_t* handle);

// Copies the version block into data (at least the size reported above); false when the file
// has no valid block any more or the buffer is too small.
bool GetFileVersionInfoA(const char* fileName, std::uint32_t handle, std::uint32_t length,
                         void* data);

// Looks up subBlock in a block filled by GetFileVersionInfoA. For "\" sets *buffer to the
// VS_FIXEDFILEINFO inside the block and *length to its size; false when the block holds no fixed
// file information or the sub-block is another one.
bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, std::uint32_t* length);

// The checked version block of an ELF image held in memory; empty when there is none.
std::vector<std::uint8_t> findVersionBlock(std::span<const std::uint8_t> elfImage);
