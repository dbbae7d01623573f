// TRegistry over the store file: opening and creating keys, the read and write rules, and what a
// rewrite does to everything else in the file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>

#include "base/Exceptions.h"
#include "platform/registry/RegistryText.h"
#include "platform/registry/StoreFile.h"
#include "platform/registry/TRegistry.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

// What a call gave: its result as text, or the message of the error it raised.
std::string outcomeOf(const std::function<std::string()>& call) {
    try {
        return call();
    } catch (const ERegistryException& e) {
        return std::string("raised: ") + e.Message();
    }
}

}  // namespace

TEST(Registry, TheStoreLivesInTheUsersConfigurationFolder) {
    struct Case {
        std::optional<std::string> config;  // XDG_CONFIG_HOME; none: unset
        const char* path;
    };
    const Case cases[] = {
        {"/cfg", "/cfg/pixane/user.reg"},
        {"/cfg//", "/cfg/pixane/user.reg"},
        {std::nullopt, "/home/ann/.config/pixane/user.reg"},
        {"", "/home/ann/.config/pixane/user.reg"},
        {"relative/cfg", "/home/ann/.config/pixane/user.reg"},  // only absolute paths count
    };
    ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(StoreFile::defaultPath(), c.path) << c.config.value_or("(unset)");
    }
}

TEST(Registry, OpenKeyCreatesTheKeyOnlyWhenAskedAndWritesLandInTheFile) {
    StoreFolder store;
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Pixane\\Settings", false));
        EXPECT_FALSE(reg.hasCurrentKey());
        EXPECT_TRUE(namesIn(store.config()).empty()) << "looking created something";
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
    }
    EXPECT_EQ(store.readStore(), std::string(kStoreHeader) + kSettingsSection + "\n");

    {
        TRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
        reg.WriteBool("cbAR", true);
        reg.WriteBool("cbET", false);
        reg.WriteInteger("seRT", -1);
        reg.WriteString("Dir", "/");
        ASSERT_TRUE(reg.OpenKey("Sub", true)) << "relative to the open key";
        reg.WriteString("x", "");
    }
    EXPECT_EQ(store.readStore(), std::string(kStoreHeader) + kSettingsSection +
                                     "\"cbAR\"=dword:00000001\n"
                                     "\"cbET\"=dword:00000000\n"
                                     "\"seRT\"=dword:ffffffff\n"
                                     "\"Dir\"=\"/\"\n"
                                     "\n"
                                     "[HKEY_CURRENT_USER\\Software\\Pixane\\Settings\\Sub]\n"
                                     "\"x\"=\"\"\n"
                                     "\n");
    EXPECT_EQ(namesIn(store.folder()), (std::set<std::string>{"user.reg", "user.reg.lock"}));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\software\\PIXANE\\settings", false)) << "names ignore case";
    EXPECT_TRUE(reg.ReadBool("cbAR"));
    EXPECT_FALSE(reg.ReadBool("CBET"));
    EXPECT_EQ(reg.ReadInteger("seRT"), -1);
    EXPECT_EQ(reg.ReadString("Dir"), "/");
}

TEST(Registry, ReadRulesFollowTheStoredType) {
    struct Case {
        const char* stored;  // the value line, or "" for no value
        const char* asString;
        const char* asInteger;
    };
    const Case cases[] = {
        {"", "", "raised: Failed to get data for 'v'"},
        {"\"v\"=\"abcd\"", "abcd", "raised: Failed to get data for 'v'"},
        {"\"v\"=\"1\"", "1", "raised: Invalid data type for 'v'"},
        {"\"v\"=hex(1):", "", "raised: Invalid data type for 'v'"},
        {"\"v\"=hex(1):61,00,62,00", "a", "raised: Invalid data type for 'v'"},
        {"\"v\"=hex(2):25,48,4f,4d,45,25,00", "%HOME%", "raised: Failed to get data for 'v'"},
        {"\"v\"=hex(1):61,62", "ab", "raised: Invalid data type for 'v'"},
        {"\"v\"=dword:0000000a", "raised: Invalid data type for 'v'", "10"},
        {"\"v\"=dword:ffffffff", "raised: Invalid data type for 'v'", "-1"},
        {"\"v\"=hex(4):07,01", "raised: Invalid data type for 'v'", "263"},
        {"\"v\"=hex(4):01,00,00,00,00", "raised: Invalid data type for 'v'",
         "raised: Failed to get data for 'v'"},
        {"\"v\"=hex(5):00,00,00,01", "raised: Invalid data type for 'v'",
         "raised: Invalid data type for 'v'"},
        {"\"v\"=hex:01", "raised: Invalid data type for 'v'", "raised: Invalid data type for 'v'"},
        {"\"V\"=dword:00000001", "raised: Invalid data type for 'v'", "1"},
    };
    for (const Case& c : cases) {
        StoreFolder store;
        store.writeStore(std::string(kStoreHeader) + "[HKEY_CURRENT_USER\\A]\n" + c.stored + "\n");
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\A", false)) << c.stored;
        EXPECT_EQ(outcomeOf([&] { return reg.ReadString("v"); }), c.asString) << c.stored;
        EXPECT_EQ(outcomeOf([&] { return std::to_string(reg.ReadInteger("v")); }), c.asInteger)
            << c.stored;
    }
}

TEST(Registry, ARewriteKeepsEverythingItDoesNotTouch) {
    StoreFolder store;
    const std::string before = std::string(kStoreHeader) +
                               "; written by hand\n"
                               "[HKEY_CURRENT_USER\\Software\\Another]\n"
                               "@=hex(7):61,00,62,00,00,00\n"
                               "\"Big\"=hex(b):ff,ff,ff,ff,ff,ff,ff,ff\n" +
                               kSettingsSection +
                               "\"cbAR\"=dword:00000007\n"
                               "\"Extra\"=hex(2):25,48,4f,4d,45,25,00\n"
                               "\"Dir\"=dword:00000001\n"
                               "\"Odd\"=hex(1234abcd):\n";
    store.writeStore(before);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
        reg.WriteBool("cbAR", true);
        reg.WriteString("Dir", "/tmp");
        reg.WriteInteger("seRT", 5);
    }
    RegistryDocument expected = parseRegistryText(before).document;
    RegistryKey& settings = *expected.findKey("HKEY_CURRENT_USER\\Software\\Pixane\\Settings");
    settings.setValue("cbAR", REG_DWORD, std::string("\1\0\0\0", 4));
    settings.setValue("Dir", REG_SZ, std::string("/tmp\0", 5));
    settings.setValue("seRT", REG_DWORD, std::string("\5\0\0\0", 4));
    const RegistryParse after = parseRegistryText(store.readStore());
    ASSERT_TRUE(after.ok()) << after.error;
    EXPECT_EQ(after.document, expected);
}

TEST(Registry, AnUnparseableStoreReadsAsEmptyAndIsSetAsideBeforeItIsRewritten) {
    StoreFolder store;
    const std::string garbage = "PK\x03\x04 not a registry file\n";
    store.writeStore(garbage);
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Pixane\\Settings", false));
    }
    EXPECT_EQ(store.readStore(), garbage) << "reading must not touch the file";

    for (int round = 0; round < 2; ++round) {
        store.writeStore(garbage + std::to_string(round));
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
        reg.WriteInteger("seRT", 3);
        EXPECT_EQ(reg.ReadInteger("seRT"), 3);
    }
    std::set<std::string> contents;
    for (const std::string& name : namesIn(store.folder()))
        if (name.starts_with("user.reg.bad-"))
            contents.insert(readFile(store.folder() + "/" + name));
    EXPECT_EQ(contents, (std::set<std::string>{garbage + "0", garbage + "1"}));
    EXPECT_TRUE(parseRegistryText(store.readStore()).ok());
}

TEST(Registry, AStoreThatCannotBeWrittenFailsEveryWriteWithTheValueName) {
    const std::function<void(const StoreFolder&)> blockers[] = {
        [](const StoreFolder& s) { writeFile(s.folder(), "a file where the folder should be"); },
        [](const StoreFolder& s) {
            ::mkdir(s.folder().c_str(), 0700), ::mkdir(s.store().c_str(), 0700);
        },
    };
    for (const auto& block : blockers) {
        StoreFolder store;
        block(store);
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Pixane\\Settings", true));
        EXPECT_EQ(reg.ReadString("Dir"), "");
        EXPECT_EQ(outcomeOf([&] { return reg.WriteBool("cbAR", true), std::string(); }),
                  "raised: Failed to set data for 'cbAR'");
        EXPECT_EQ(outcomeOf([&] { return reg.WriteString("Dir", "/"), std::string(); }),
                  "raised: Failed to set data for 'Dir'");
    }
}

TEST(Registry, TemporariesLeftByAWriterThatDiedAreCleanedUp) {
    StoreFolder store;
    store.writeStore(std::string(kStoreHeader) + kSettingsSection);
    writeFile(store.folder() + "/.pixane-0badf00d.tmp", "half a file");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", false));
    reg.WriteInteger("seRT", 1);
    EXPECT_EQ(namesIn(store.folder()), (std::set<std::string>{"user.reg", "user.reg.lock"}));
}

TEST(Registry, AStoreThatIsNotARegularFileReadsAsEmptyAtOnceAndCannotBeWritten) {
    StoreFolder store;
    ::mkdir(store.folder().c_str(), 0700);
    ASSERT_EQ(::mkfifo(store.store().c_str(), 0600), 0);
    // A FIFO would keep an open for reading waiting for a writer that never comes.
    const std::string outcome = runInChild({}, [] {
        TRegistry reg;
        std::string seen = reg.OpenKey("\\Software\\Pixane\\Settings", true) ? "opened" : "closed";
        seen += " [" + reg.ReadString("Dir") + "] ";
        return seen + outcomeOf([&] { return reg.WriteBool("cbAR", true), std::string(); });
    });
    EXPECT_EQ(outcome, "closed [] raised: Failed to set data for 'cbAR'");
    struct stat info {};
    ASSERT_EQ(::stat(store.store().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(Registry, AStoreOfManyForeignKeysIsReadAndRewrittenInTimeInProportionToIt) {
    StoreFolder store;
    // 60,000 keys of another program, about 15 MB: a lookup by scanning made every parse take
    // minutes. The child's alarm only guards against that; the time is measured in bench/.
    std::string text = std::string(kStoreHeader) + kSettingsSection + "\"seRT\"=dword:00000005\n\n";
    for (int i = 0; i < 60000; ++i) {
        text += "[HKEY_CURRENT_USER\\Software\\Other\\Key" + std::to_string(i) + "]\n\"Value\"=\"" +
                std::string(200, 'v') + "\"\n\n";
    }
    store.writeStore(text);
    const std::string outcome = runInChild(
        {},
        [] {
            TRegistry reg;
            if (!reg.OpenKey("\\Software\\Pixane\\Settings", false)) return std::string("missing");
            const int before = reg.ReadInteger("seRT");
            reg.WriteInteger("seRT", 6);
            return std::to_string(before) + " " + std::to_string(reg.ReadInteger("seRT"));
        },
        60);
    EXPECT_EQ(outcome, "5 6");
    const RegistryParse after = parseRegistryText(store.readStore());
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.document.keys().size(), 60001u);
}

TEST(Registry, ABadStoreStaysInPlaceWhenItsRewriteFails) {
    StoreFolder store;
    const std::string garbage = "not a registry file\n";
    store.writeStore(garbage);
    // Any write of more than a few bytes fails, as on a full disk.
    const auto limitFileSize = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    EXPECT_EQ(runInChild(limitFileSize,
                         [] {
                             TRegistry reg;
                             return std::string(reg.OpenKey("\\Software\\Pixane\\Settings", true)
                                                    ? "created"
                                                    : "failed");
                         }),
              "failed");
    EXPECT_EQ(store.readStore(), garbage);
    EXPECT_EQ(namesIn(store.folder()), (std::set<std::string>{"user.reg", "user.reg.lock"}));
}
