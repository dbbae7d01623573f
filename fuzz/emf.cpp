// Enhanced metafiles (and whatever else the loader is given): load, then play.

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
    loadAndPlay(Bytes(data, data + size));
    return 0;
}
