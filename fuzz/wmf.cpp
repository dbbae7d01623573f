// Placeable Windows metafiles: the input is the metafile after the placeable header, which is
// put in front with a valid key and checksum so that the fuzzer spends its time on records.

#include <cstdint>

#include "fuzz/emfPlayInto.h"

// The sanitizer's allocator hands freed pages back to the system every 100 ms instead of
// keeping them: a run of minutes meets the memory limit through what it keeps, not through
// what any input holds.
extern "C" const char* __asan_default_options() {
    return "allocator_release_to_os_interval_ms=100";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Key, handle, box 0,0,1000,1000, 1000 units per inch, reserved; then the checksum.
    const std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 1000, 1000, 0, 0};
    Bytes file;
    std::uint16_t sum = 0;
    for (std::uint16_t w : words) {
        sum ^= w;
        file.push_back(std::uint8_t(w));
        file.push_back(std::uint8_t(w >> 8));
    }
    file.push_back(std::uint8_t(sum));
    file.push_back(std::uint8_t(sum >> 8));
    file.insert(file.end(), data, data + size);
    loadAndPlay(std::move(file));
    return 0;
}
