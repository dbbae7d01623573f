// Placeable Windows metafiles: the input is the metafile after the placeable header, which is
// put in front with a valid key and checksum so that the fuzzer spends its time on records.

#include <cstdint>

#include "fuzz/emfPlayInto.h"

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
    loadAndPlay(file);
    return 0;
}
