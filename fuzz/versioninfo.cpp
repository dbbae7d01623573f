// The version block reader on arbitrary ELF images: the section search, the block's checks and
// the query of the fixed file information.

#include "platform/VersionInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that any read past the block is caught.
    const std::vector<std::uint8_t> block = findVersionBlock({data, size});
    if (block.empty()) return 0;
    void* value = nullptr;
    std::uint32_t length = 0;
    if (VerQueryValueA(block.data(), "\\", &value, &length)) {
        volatile std::uint32_t fileVersion = static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionLS;
        (void)fileVersion;
    }
    return 0;
}
