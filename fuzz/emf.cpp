// Enhanced metafiles (and whatever else the loader is given): load, then play.

#include <cstdint>

#include "fuzz/emfPlayInto.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loadAndPlay(std::span(data, size));
    return 0;
}
