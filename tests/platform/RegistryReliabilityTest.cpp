// The store under real processes: a writer killed at random moments never leaves a torn or
// half-merged file, or none at all; two writers at once never lose each other's values; a
// process that holds the lock makes changes fail after a while instead of hanging them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/Exceptions.h"
#include "platform/registry/RegistryText.h"
#include "platform/registry/TRegistry.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/platform/RegistryWriter.h"

namespace {

const char* const kSettingsPath = "HKEY_CURRENT_USER\\Software\\Pixane\\Settings";

std::string dword(std::uint32_t n) {
    std::string s;
    for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>(n >> shift);
    return s;
}

std::uint32_t dwordOf(const RegistryValue* v) {
    EXPECT_TRUE(v && v->type == REG_DWORD && v->data.size() == 4);
    if (!v || v->data.size() != 4) return 0;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(v->data[i]);
    return n;
}

// The seq the store holds now; 0 while it cannot be read.
std::uint32_t storedSeq(const StoreFolder& store) {
    const RegistryParse parse = parseRegistryText(store.readStore());
    const RegistryKey* settings = parse.document.findKey(kSettingsPath);
    const RegistryValue* seq = settings ? settings->findValue("seq") : nullptr;
    return seq && seq->type == REG_DWORD ? dwordOf(seq) : 0;
}

// The writer's payload for seq: "<seq>:" and 64 KiB of one letter, NUL-terminated.
std::string payloadFor(std::uint32_t seq) {
    return std::to_string(seq) + ':' + std::string(64 * 1024, static_cast<char>('a' + seq % 26)) +
           '\0';
}

}  // namespace

TEST(RegistryReliability, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValues) {
    StoreFolder store;
    const std::string kept = "\"keep\"=hex(7):61,00,00\n";
    store.writeStore(std::string(kStoreHeader) + kSettingsSection + kept +
                     "\"seq\"=dword:00000000\n\"payload\"=\"" + payloadFor(0).substr(0, 65538) +
                     "\"\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=dword:00000001\n");
    const RegistryDocument initial = parseRegistryText(store.readStore()).document;

    std::mt19937 random(20261222);
    int windowMs = 30;  // widened while no payload gets through, as on a loaded machine
    std::uint32_t lastSeq = 0, lastPayload = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = startWriter({"loop"});
        ASSERT_GT(writer, 0);
        // The kill lands once the writer is under way, not while the process is still starting.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (storedSeq(store) <= lastSeq) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer never wrote";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % (windowMs + 1)));
        ::kill(writer, SIGKILL);
        const int status = waitFor(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const RegistryParse parse = parseRegistryText(store.readStore());
        ASSERT_TRUE(parse.ok()) << "round " << round << ": " << parse.error << " at line "
                                << parse.line;
        const RegistryKey* settings = parse.document.findKey(kSettingsPath);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(*settings->findValue("keep"), initial.findKey(kSettingsPath)->values()[0]);
        EXPECT_EQ(*parse.document.findKey("HKEY_CURRENT_USER\\Software\\Other"),
                  *initial.findKey("HKEY_CURRENT_USER\\Software\\Other"));
        const std::uint32_t seq = dwordOf(settings->findValue("seq"));
        EXPECT_GE(seq, lastSeq) << "round " << round << " lost a write";
        // Each value is whole, from one write, and no older than what was there before.
        const RegistryValue* payload = settings->findValue("payload");
        ASSERT_NE(payload, nullptr);
        const std::uint32_t from = std::stoul(payload->data);
        EXPECT_EQ(payload->data, payloadFor(from)) << "round " << round << ": torn payload";
        EXPECT_GE(from, lastPayload) << "round " << round;
        EXPECT_LE(from, seq) << "round " << round;
        if (from == lastPayload) windowMs = std::min(2 * windowMs, 2000);
        lastSeq = seq;
        lastPayload = from;
    }
    EXPECT_GT(lastPayload, 0u) << "no payload write finished in any round: the test proved little";
    int temporaries = 0, aside = 0;
    for (const std::string& name : namesIn(store.folder())) {
        temporaries += name.ends_with(".tmp");
        aside += name.starts_with("user.reg.bad-");
    }
    EXPECT_LE(temporaries, 1) << "stale temporaries pile up";
    EXPECT_EQ(aside, 0);
}

TEST(RegistryReliability, TwoWritersAtOnceBothEndUpInTheFile) {
    StoreFolder store;
    constexpr int count = 150;
    const pid_t a = startWriter({"names", "A", std::to_string(count)});
    const pid_t b = startWriter({"names", "B", std::to_string(count)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(waitFor(a), 0);
    EXPECT_EQ(waitFor(b), 0);

    const RegistryParse parse = parseRegistryText(store.readStore());
    ASSERT_TRUE(parse.ok()) << parse.error;
    const RegistryKey* settings = parse.document.findKey(kSettingsPath);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->values().size(), 2u * count);
    for (int i = 0; i < count; ++i) {
        for (const char* prefix : {"A", "B"}) {
            const RegistryValue* v = settings->findValue(prefix + std::to_string(i));
            ASSERT_NE(v, nullptr) << prefix << i << " was lost";
            EXPECT_EQ(v->data, dword(i));
        }
    }
}

TEST(RegistryReliability, AProcessHoldingTheLockMakesChangesFailWhileReadsGoOn) {
    StoreFolder store;
    store.writeStore(std::string(kStoreHeader) + kSettingsSection + "\"seRT\"=dword:00000005\n");
    {
        LockHolder holder;
        ASSERT_TRUE(holder.held());
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true)) << "reading takes no lock";
        EXPECT_EQ(reg.ReadInteger("seRT"), 5);
        try {
            reg.WriteInteger("seRT", 6);
            ADD_FAILURE() << "written under another process's lock";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), "Failed to set data for 'seRT'");
        }
        EXPECT_EQ(reg.lastFailure(), (StoreFailure{StoreStep::Lock, ETIMEDOUT}));
        TRegistry other;
        EXPECT_FALSE(other.OpenKey("\\Software\\Pixane\\Other", true));
        EXPECT_TRUE(holder.stillHolding()) << "the change waited for the holder to end";
    }
    // The waits given up leave no lock behind.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
    reg.WriteInteger("seRT", 7);
    EXPECT_EQ(reg.ReadInteger("seRT"), 7);
}

TEST(RegistryReliability, AWriterKilledWhileSettingABadStoreAsideLeavesAStoreInPlace) {
    StoreFolder store;
    const std::string garbage = "not a registry file\n";
    // How long a writer takes to start and rewrite the bad store; kills land within that.
    store.writeStore(garbage);
    const auto start = std::chrono::steady_clock::now();
    const pid_t first = startWriter({"loop"});
    while (parseRegistryText(store.readStore()).document.keys().empty())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count() *
                        3 / 2;
    ::kill(first, SIGKILL);
    waitFor(first);

    std::mt19937 random(20261225);
    for (int round = 0; round < 100; ++round) {
        for (const std::string& name : namesIn(store.folder()))
            if (name.starts_with("user.reg.bad-")) ::unlink((store.folder() + "/" + name).c_str());
        store.writeStore(garbage);
        const pid_t writer = startWriter({"loop"});
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (window + 1)));
        ::kill(writer, SIGKILL);
        waitFor(writer);

        struct stat info {};
        ASSERT_EQ(::stat(store.store().c_str(), &info), 0) << "round " << round << ": no store";
        int copies = 0;
        for (const std::string& name : namesIn(store.folder()))
            copies += (name == "user.reg" || name.starts_with("user.reg.bad-")) &&
                      readFile(store.folder() + "/" + name) == garbage;
        EXPECT_GE(copies, 1) << "round " << round << ": the bad store was lost";
    }
}
