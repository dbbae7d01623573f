// The store file's parser on arbitrary bytes: it must never crash, and whatever it accepts must
// come back identical after a rewrite.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RegistryParse parse =
        parseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parse.ok()) return 0;
    const std::string text = formatRegistryText(parse.document);
    const RegistryParse again = parseRegistryText(text);
    if (!again.ok() || !(again.document == parse.document)) __builtin_trap();
    if (formatRegistryText(again.document) != text) __builtin_trap();
    return 0;
}
