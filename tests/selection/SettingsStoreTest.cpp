// Loading and saving the options and the last folder: what each stored content gives the
// controls, which handlers loading runs, and what the next close writes back.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "base/Exceptions.h"
#include "platform/controls/TCheckBox.h"
#include "platform/controls/TDirectoryListBox.h"
#include "platform/controls/TFileListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/registry/TRegistry.h"
#include "selection/TfrmSelector.h"
#include "tests/platform/RegistryFixture.h"
#include "tests/platform/RegistryWriter.h"
#include "tests/support/FakeMessageBoxes.h"

namespace {

// Resolves links so that a path compares equal to what the working folder reports; a temporary
// folder reached through a link would otherwise differ. When the path can't be resolved, as for a
// missing file, it comes back unchanged instead of empty.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? buffer : path;
}

// The process's working folder is the folder list's start: each case starts in a folder of its
// own, holding one picture and a sub-folder "pics", and goes back afterwards.
class StartFolder {
public:
    // Changes the working folder of the whole process, so the object has to exist before the form
    // that reads it is built.
    StartFolder() {
        ::mkdir((folder_ / "pics").c_str(), 0700);
        // The picture files are empty: these cases only need the names to appear in the file list.
        writeFile(folder_ / "a.jpg", "");
        writeFile(folder_ / "pics/b.jpg", "");
        char buffer[PATH_MAX];
        // If the current folder can't be read, previous_ keeps its "/" and the destructor goes
        // there.
        if (::getcwd(buffer, sizeof buffer)) previous_ = buffer;
        EXPECT_EQ(::chdir(path().c_str()), 0);
    }
    // Runs before folder_ is destroyed, so the process has left the temporary folder by the time
    // that goes away.
    ~StartFolder() { (void)::chdir(previous_.c_str()); }
    std::string path() const { return realPath(folder_.path()); }

private:
    TemporaryFolder folder_;
    std::string previous_ = "/";
};

// Counts the handler runs that loading may cause, passing each event on.
struct HandlerRuns {
    // The counters are held by reference in the wrapped events, so this object must stay in place
    // while those events can run.
    int timerClick = 0;     // cbEnableTimerClick
    int fileListClick = 0;  // FileListBox1Click, from the file list or the spin edit
    int folderChange = 0;   // DirectoryListBox1Change

    // The file list and the spin edit share one counter because both lead to the same handler. A
    // stored running time of 5 together with a folder change therefore counts 2.
    explicit HandlerRuns(TfrmSelector& form) {
        wrap(form.cbEnableTimer->OnClick, timerClick);
        wrap(form.FileListBox1->OnChange, fileListClick);
        wrap(form.seRunningTime->OnChange, fileListClick);
        wrap(form.DirectoryListBox1->OnChange, folderChange);
    }
    static void wrap(std::function<void()>& event, int& count) {
        // next takes its copy of the old handler before event is overwritten; capturing event by
        // reference instead would make the wrapper call itself without end.
        event = [&count, next = event] {
            ++count;
            if (next) next();
        };
    }
};

// Builds the option lines in the order the form saves them. A null leaves its line out, which is
// how a missing value is made. The data goes in unquoted, so the caller picks the type:
// dword:00000001 is a number, "\"1\"" a string.
std::string Options(const char* ar, const char* sts, const char* et, const char* rt) {
    std::string lines;
    auto add = [&](const char* name, const char* data) {
        if (data) lines += std::string("\"") + name + "\"=" + data + "\n";
    };
    add("cbAR", ar), add("cbSTS", sts), add("cbET", et), add("seRT", rt);
    return lines;
}

const char* const kOff = "dword:00000000";
const char* const kOn = "dword:00000001";

}  // namespace

// Each case runs a full round: write a store, load it, check controls, handlers and folder, then
// save and read the values back.
TEST(SettingsStore, StoredContentGivesTheseControlsAndHandlerRuns) {
    const std::string normal = Options(kOff, kOn, kOff, "dword:00000005");
    struct Case {
        const char* what;
        // An absent optional means that no store is written at all, which differs from a store
        // whose key holds no lines.
        std::optional<std::string>
            stored;  // the key's lines ($START: the start folder); none: no store
        bool ar, sts, et;
        const char* shown;   // the spin edit's text
        const char* folder;  // "start", "pics" (below it) or "/"
        // timerClick is 1 exactly where the timer ends up on. fileListClick is 1 for a running
        // time other than 0, plus 1 when the folder changes.
        int timerClick, fileListClick, folderChange;
    };
    // One option that is missing or of the wrong type sends all four to their defaults (on, on,
    // on, 10), while Dir is still read on its own. A number out of range is pulled to the nearest
    // limit instead: 0x3e8 is 1000 and gives 360, 0xfffffffb is -5 as a signed number and gives 0.
    // For cbAR anything but 0 is on, so 7 is too.
    const Case cases[] = {
        {"no key", std::nullopt, true, true, true, "10", "start", 1, 1, 0},
        {"0/1/0/5, Dir the folder already shown", normal + "\"Dir\"=\"$START\"\n", false, true,
         false, "5", "start", 0, 1, 0},
        {"seRT missing", Options(kOff, kOff, kOff, nullptr), true, true, true, "10", "start", 1, 1,
         0},
        {"cbAR missing", Options(nullptr, kOff, kOff, "dword:00000005"), true, true, true, "10",
         "start", 1, 1, 0},
        {"cbAR 7", Options("dword:00000007", kOff, kOn, "dword:00000014"), true, false, true, "20",
         "start", 1, 1, 0},
        {"cbAR a short string", Options("\"1\"", kOff, kOff, kOff), true, true, true, "10", "start",
         1, 1, 0},
        {"cbAR a long string", Options("\"12345\"", kOff, kOff, kOff), true, true, true, "10",
         "start", 1, 1, 0},
        {"seRT 1000", Options(kOff, kOff, kOff, "dword:000003e8"), false, false, false, "360",
         "start", 0, 1, 0},
        {"seRT -5", Options(kOff, kOff, kOff, "dword:fffffffb"), false, false, false, "0", "start",
         0, 0, 0},
        {"seRT 4294967295", Options(kOff, kOff, kOff, "dword:ffffffff"), false, false, false, "0",
         "start", 0, 0, 0},
        {"seRT 0", Options(kOn, kOn, kOn, kOff), true, true, true, "0", "start", 1, 0, 0},
        {"Dir empty", normal + "\"Dir\"=\"\"\n", false, true, false, "5", "start", 0, 1, 0},
        {"Dir a dword", normal + "\"Dir\"=dword:00000001\n", false, true, false, "5", "start", 0, 1,
         0},
        {"Dir deleted", normal + "\"Dir\"=\"/no/such/folder\"\n", false, true, false, "5", "start",
         0, 1, 0},
        {"Dir expandable, taken literally", normal + "\"Dir\"=hex(2):2f,00\n", false, true, false,
         "5", "/", 0, 2, 1},
        {"Dir another folder, options bad",
         Options(nullptr, kOff, kOff, kOff) + "\"Dir\"=\"$START/pics\"\n", true, true, true, "10",
         "pics", 1, 2, 1},
        {"Dir the root", normal + "\"Dir\"=\"/\"\n", false, true, false, "5", "/", 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Store, folder and message boxes are new for each case and declared before the form, so
        // they outlive it and no case sees what an earlier one saved.
        StoreFolder store;
        StartFolder start;
        FakeMessageBoxes boxes;
        if (c.stored) {
            // Works on a copy, as the table is const. Only the first $START is replaced, so a case
            // may use it once; 6 is its length.
            std::string stored = *c.stored;
            if (const auto at = stored.find("$START"); at != std::string::npos)
                stored.replace(at, 6, start.path());
            store.writeStore(kStoreHeader + std::string(kSettingsSection) + stored);
        }

        TfrmSelector form;
        form.FileListBox1->Count();  // the list exists before loading, as at start-up
        // Wrapped after construction and before loading, so only the runs that loading causes are
        // counted.
        HandlerRuns runs(form);
        form.LoadSettings();

        EXPECT_EQ(form.cbAutoRepeat->Checked(), c.ar);
        EXPECT_EQ(form.cbShrinkToScreen->Checked(), c.sts);
        EXPECT_EQ(form.cbEnableTimer->Checked(), c.et);
        EXPECT_EQ(form.seRunningTime->Text().toStdString(), c.shown);
        EXPECT_EQ(form.seRunningTime->isEnabled(), c.et) << "enabled exactly when the timer is on";
        // Turns the table's short names into full paths; the start folder's name is known only
        // once the case runs.
        const std::string folder = std::string(c.folder) == "start"  ? start.path()
                                   : std::string(c.folder) == "pics" ? start.path() + "/pics"
                                                                     : c.folder;
        EXPECT_EQ(form.DirectoryListBox1->Directory(), folder);
        // Choosing a folder in the list also moves the process there, so the working folder has to
        // agree with the control.
        EXPECT_EQ(realPath("."), folder);
        EXPECT_EQ(runs.timerClick, c.timerClick);
        EXPECT_EQ(runs.fileListClick, c.fileListClick);
        EXPECT_EQ(runs.folderChange, c.folderChange);
        EXPECT_TRUE(boxes.shown.empty()) << "loading never reports";
        // Holds for the case without a store as well: loading alone leaves the key behind.
        EXPECT_NE(store.readStore().find(kSettingsSection), std::string::npos) << "key created";

        // The next close writes every value back from the controls, in the stored form.
        form.SaveSettings();
        TRegistry reg;
        // An assertion and not an expectation: the reads below mean nothing without an open key,
        // and a failure ends the whole test, later cases included.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Pixane\\Settings", false));
        // The stored form is 0 or 1, so a loaded 7 is written back as 1.
        EXPECT_EQ(reg.ReadInteger("cbAR"), c.ar ? 1 : 0);
        EXPECT_EQ(reg.ReadInteger("cbSTS"), c.sts ? 1 : 0);
        EXPECT_EQ(reg.ReadInteger("cbET"), c.et ? 1 : 0);
        // The corrected number is saved, not the one loaded: 1000 in the store becomes 360 after
        // one close.
        EXPECT_EQ(std::to_string(reg.ReadInteger("seRT")), c.shown);
        EXPECT_EQ(reg.ReadString("Dir"), folder);
    }
}

// Compares the whole file, so the order, the number format, the header and the closing blank line
// all count. The default running time of 10 appears as 0000000a.
TEST(SettingsStore, AFirstCloseWritesTheFiveValuesInTheirOrder) {
    StoreFolder store;
    StartFolder start;
    TfrmSelector form;
    form.LoadSettings();
    form.SaveSettings();
    EXPECT_EQ(store.readStore(), kStoreHeader + std::string(kSettingsSection) +
                                     "\"cbAR\"=dword:00000001\n"
                                     "\"cbSTS\"=dword:00000001\n"
                                     "\"cbET\"=dword:00000001\n"
                                     "\"seRT\"=dword:0000000a\n"
                                     "\"Dir\"=\"" +
                                     start.path() + "\"\n\n");
}

// Loading has to succeed with whatever can be read, while saving must fail at once with an
// exception and not hang.
TEST(SettingsStore, AStoreThatCannotBeReadOrLockedStillStartsAndTheCloseIsAnswered) {
    struct Case {
        const char* what;
        bool fifo;         // a FIFO in place of the store
        bool lockHeld;     // by another process, for as long as the case runs
        const char* kept;  // the key's lines, if any
        bool ar, et;
        const char* shown;
    };
    // The last case loads 5 and both options off although another process holds the lock, so
    // reading doesn't wait for it.
    const Case cases[] = {
        {"a FIFO as the store", true, false, nullptr, true, true, "10"},
        {"the lock held, no key yet", false, true, nullptr, true, true, "10"},
        {"the lock held, options stored", false, true,
         "\"cbAR\"=dword:00000000\n"
         "\"cbSTS\"=dword:00000001\n"
         "\"cbET\"=dword:00000000\n"
         "\"seRT\"=dword:00000005\n",
         false, false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFolder store;
        StartFolder start;
        if (c.kept) store.writeStore(kStoreHeader + std::string(kSettingsSection) + c.kept);
        if (c.fifo) {
            ::mkdir(store.folder().c_str(), 0700);
            // Opening a FIFO for reading normally blocks until a writer comes, so a plain open of
            // the store would hang here. The folder is made first because no store was written in
            // this case.
            ASSERT_EQ(::mkfifo(store.store().c_str(), 0600), 0);
        }
        // Filled only in the lock cases. It is declared after the store, so the lock holder ends
        // before the store folder goes.
        std::optional<LockHolder> holder;
        if (c.lockHeld) {
            // Without a lock really held the save below would go through and the case would test
            // nothing.
            ASSERT_TRUE(holder.emplace().held());
        }

        TfrmSelector form;
        form.LoadSettings();
        EXPECT_EQ(form.cbAutoRepeat->Checked(), c.ar);
        EXPECT_EQ(form.cbEnableTimer->Checked(), c.et);
        EXPECT_EQ(form.seRunningTime->Text().toStdString(), c.shown);
        try {
            form.SaveSettings();
            // Reached only when no exception came; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "saved";
        } catch (const ERegistryException& e) {
            // cbAR is the first value written, so the save stops there and doesn't go on to the
            // others.
            EXPECT_EQ(e.Message(), "Failed to set data for 'cbAR'");
        }
        if (holder) {
            // The holder keeps the lock for the whole case. If it were gone by now, the save would
            // have sat waiting for it.
            EXPECT_TRUE(holder->stillHolding()) << "waited for the holder to end";
        }
    }
}
