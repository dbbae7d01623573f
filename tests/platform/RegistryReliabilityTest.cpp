// The store under real processes: a writer killed at random moments never leaves a torn or
// half-merged file, and two writers at once never lose each other's values.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/RegistryText.h"
#include "tests/platform/RegistryFixture.h"

extern char** environ;

namespace {

const char* const SettingsPath = "HKEY_CURRENT_USER\\Software\\Pixane\\Settings";

pid_t StartWriter(std::vector<std::string> args) {
    const std::string tool =
        QCoreApplication::applicationDirPath().toStdString() + "/../tools/registry-writer";
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ), 0) << tool;
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

std::string Dword(std::uint32_t n) {
    std::string s;
    for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>(n >> shift);
    return s;
}

std::uint32_t DwordOf(const RegistryValue* v) {
    EXPECT_TRUE(v && v->type == REG_DWORD && v->data.size() == 4);
    if (!v || v->data.size() != 4) return 0;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(v->data[i]);
    return n;
}

// The seq the store holds now; 0 while it cannot be read.
std::uint32_t StoredSeq(const StoreFolder& store) {
    const RegistryParse parse = ParseRegistryText(store.ReadStore());
    const RegistryKey* settings = parse.document.FindKey(SettingsPath);
    const RegistryValue* seq = settings ? settings->FindValue("seq") : nullptr;
    return seq && seq->type == REG_DWORD ? DwordOf(seq) : 0;
}

// The writer's payload for seq: "<seq>:" and 64 KiB of one letter, NUL-terminated.
std::string Payload(std::uint32_t seq) {
    return std::to_string(seq) + ':' + std::string(64 * 1024, static_cast<char>('a' + seq % 26)) +
           '\0';
}

}  // namespace

TEST(RegistryReliability, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValues) {
    StoreFolder store;
    const std::string kept = "\"keep\"=hex(7):61,00,00\n";
    store.WriteStore(std::string(StoreHeader) + SettingsSection + kept +
                     "\"seq\"=dword:00000000\n\"payload\"=\"" + Payload(0).substr(0, 65538) +
                     "\"\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=dword:00000001\n");
    const RegistryDocument initial = ParseRegistryText(store.ReadStore()).document;

    std::mt19937 random(20261222);
    int windowMs = 30;  // widened while no payload gets through, as on a loaded machine
    std::uint32_t lastSeq = 0, lastPayload = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = StartWriter({"loop"});
        ASSERT_GT(writer, 0);
        // The kill lands once the writer is under way, not while the process is still starting.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (StoredSeq(store) <= lastSeq) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer never wrote";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % (windowMs + 1)));
        ::kill(writer, SIGKILL);
        const int status = WaitFor(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        const RegistryParse parse = ParseRegistryText(store.ReadStore());
        ASSERT_TRUE(parse.Ok()) << "round " << round << ": " << parse.error << " at line "
                                << parse.line;
        const RegistryKey* settings = parse.document.FindKey(SettingsPath);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(*settings->FindValue("keep"), initial.FindKey(SettingsPath)->values[0]);
        EXPECT_EQ(*parse.document.FindKey("HKEY_CURRENT_USER\\Software\\Other"),
                  *initial.FindKey("HKEY_CURRENT_USER\\Software\\Other"));
        const std::uint32_t seq = DwordOf(settings->FindValue("seq"));
        EXPECT_GE(seq, lastSeq) << "round " << round << " lost a write";
        // Each value is whole, from one write, and no older than what was there before.
        const RegistryValue* payload = settings->FindValue("payload");
        ASSERT_NE(payload, nullptr);
        const std::uint32_t from = std::stoul(payload->data);
        EXPECT_EQ(payload->data, Payload(from)) << "round " << round << ": torn payload";
        EXPECT_GE(from, lastPayload) << "round " << round;
        EXPECT_LE(from, seq) << "round " << round;
        if (from == lastPayload) windowMs = std::min(2 * windowMs, 2000);
        lastSeq = seq;
        lastPayload = from;
    }
    EXPECT_GT(lastPayload, 0u) << "no payload write finished in any round: the test proved little";
    int temporaries = 0, aside = 0;
    for (const std::string& name : NamesIn(store.Folder())) {
        temporaries += name.ends_with(".tmp");
        aside += name.starts_with("user.reg.bad-");
    }
    EXPECT_LE(temporaries, 1) << "stale temporaries pile up";
    EXPECT_EQ(aside, 0);
}

TEST(RegistryReliability, TwoWritersAtOnceBothEndUpInTheFile) {
    StoreFolder store;
    constexpr int count = 150;
    const pid_t a = StartWriter({"names", "A", std::to_string(count)});
    const pid_t b = StartWriter({"names", "B", std::to_string(count)});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(WaitFor(a), 0);
    EXPECT_EQ(WaitFor(b), 0);

    const RegistryParse parse = ParseRegistryText(store.ReadStore());
    ASSERT_TRUE(parse.Ok()) << parse.error;
    const RegistryKey* settings = parse.document.FindKey(SettingsPath);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->values.size(), 2u * count);
    for (int i = 0; i < count; ++i) {
        for (const char* prefix : {"A", "B"}) {
            const RegistryValue* v = settings->FindValue(prefix + std::to_string(i));
            ASSERT_NE(v, nullptr) << prefix << i << " was lost";
            EXPECT_EQ(v->data, Dword(i));
        }
    }
}
