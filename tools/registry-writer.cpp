// Writes values into the per-user store over and over, for the store's reliability tests (a
// writer killed at any moment, two writers at once, a lock that another process holds). Uses
// XDG_CONFIG_HOME like the program.
//
//   registry-writer loop           seq := last seq + 1, then payload := payloadFor(seq), forever
//   registry-writer names PREFIX N   PREFIX0..PREFIX<N-1> := 0..N-1, one write each
//   registry-writer hold SECONDS     takes the store's lock, prints "held", keeps it that long
//
// The first two write into the key HKEY_CURRENT_USER\Software\Pixane\Settings.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Exceptions.h"
#include "platform/registry/StoreFile.h"
#include "platform/registry/TRegistry.h"

namespace {

// Large enough that a write takes a while, and telling which write it came from:
// "<seq>:" and 64 KiB of the letter 'a' + seq % 26.
std::string payloadFor(int seq) {
    return std::to_string(seq) + ':' + std::string(64 * 1024, static_cast<char>('a' + seq % 26));
}

int writeLoop(TRegistry& reg) {
    int seq = 0;
    try {
        seq = reg.ReadInteger("seq");
    } catch (const ERegistryException&) {
    }
    for (;;) {
        ++seq;
        reg.WriteInteger("seq", seq);
        reg.WriteString("payload", payloadFor(seq));
    }
}

int writeNames(TRegistry& reg, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) reg.WriteInteger(prefix + std::to_string(i), i);
    return 0;
}

// Holds the lock from inside a change that makes none.
int holdLock(int seconds) {
    const StoreChange held = StoreFile().update([&](RegistryDocument&) {
        std::puts("held");
        std::fflush(stdout);
        ::sleep(static_cast<unsigned>(seconds));
        return false;
    });
    return held.done() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "hold" && argc == 3) return holdLock(std::atoi(argv[2]));
    TRegistry reg;
    if (!reg.OpenKey("\\Software\\Pixane\\Settings", true)) {
        std::fputs("registry-writer: cannot open the key\n", stderr);
        return 2;
    }
    try {
        if (mode == "loop" && argc == 2) return writeLoop(reg);
        if (mode == "names" && argc == 4) return writeNames(reg, argv[2], std::atoi(argv[3]));
    } catch (const Exception& e) {
        std::fprintf(stderr, "registry-writer: %s\n", e.Message().c_str());
        return 1;
    }
    std::fputs("usage: registry-writer loop | names PREFIX N | hold SECONDS\n", stderr);
    return 2;
}
