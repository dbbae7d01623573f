/*
 * Walks whole shows step by step and checks the slide on screen, the timer, the preload and the
 * message boxes after each. A step puts the preloaded entry on screen and then loads the one after
 * it, so SlideIndex normally runs one ahead of the slide being seen, and SlideLoaded speaks of the
 * entry still to come. Slides are told apart by their width, with 0 for a black one. The
 * parameterised suites put an unusable entry first, in the middle and last, because the wait for a
 * key, the preload and the end of the show differ there.
 */
#include <cstdio>
#include <fstream>

#include "show/SlidePath.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/show/ShowWindows.h"

namespace {
// Negative, so it cannot be mistaken for a slide width or for the 0 of a black slide.
constexpr int kEnded = -1;  // the show is over: projector hidden, both pictures empty

struct TimedCase {
    const char* name;
    bool repeat;
    // Element 0 is the state right after the show starts, and element n the state after n ticks.
    std::vector<int> afterShowThenEachTick;  // slide widths on screen, or kEnded
};

class TimedShow : public ShowWindows, public ::testing::WithParamInterface<TimedCase> {};
}  // namespace

// The state is checked before each tick, so the loop also sends one tick after the last expected
// state. In the run without repeat that tick reaches a show that is already over, and it must not
// raise a box.
TEST_P(TimedShow, EachTickShowsTheNextEntryUntilTheEnd) {
    const TimedCase& c = GetParam();
    options(c.repeat, false, true, 5);
    list({picture(101), picture(102), picture(103)});
    show();
    for (std::size_t step = 0; step < c.afterShowThenEachTick.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int expected = c.afterShowThenEachTick[step];
        if (expected == kEnded) {
            EXPECT_FALSE(projectorUp());
            EXPECT_FALSE(frmSelector->Timer->Enabled());
            // An end reached by a tick empties both controls, whereas Esc leaves the pictures in
            // them.
            EXPECT_TRUE(frmProjector->Image1->Picture()->Empty());
            EXPECT_TRUE(frmProjector->Image2->Picture()->Empty());
        } else {
            EXPECT_EQ(onScreen(), expected);
            EXPECT_TRUE(projectorUp());
            EXPECT_TRUE(timerArmed());
            EXPECT_EQ(frmSelector->Timer->Interval(), 5000);
        }
        tick();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// The repeating run is seven states long so that it passes from the last entry back to the first
// twice.
INSTANTIATE_TEST_SUITE_P(
    ShowSteps, TimedShow,
    ::testing::Values(TimedCase{"NoRepeat", false, {101, 102, 103, kEnded}},
                      TimedCase{"Repeat", true, {101, 102, 103, 101, 102, 103, 101}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowWindows, OneEntryIsTheLastAtOnceAndTheFirstTickEndsTheShow) {
    list({picture(101)});
    show();
    // ShowDone means that the last entry has been put on screen, not that the projector is gone;
    // the next tick is what hides it.
    EXPECT_TRUE(frmSelector->ShowDone);
    EXPECT_EQ(frmSelector->SlideIndex, 1);  // nothing preloaded after it
    EXPECT_EQ(onScreen(), 101);
    tick();
    EXPECT_FALSE(projectorUp());
    EXPECT_TRUE(frmProjector->Image1->Picture()->Empty());
}

TEST_F(ShowWindows, TimerAtZeroSecondsNeverAdvancesAndKeysDo) {
    options(false, false, true, 0);
    list({picture(101), picture(102)});
    show();
    EXPECT_TRUE(frmSelector->Timer->Enabled());
    EXPECT_EQ(frmSelector->Timer->Interval(), 0);
    // With an interval of 0 the timer is enabled yet does not count, so no tick would ever come by
    // itself.
    EXPECT_FALSE(frmSelector->Timer->counting());
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
}

TEST_F(ShowWindows, AfterTheEndKeysShowTheLastPictureAgainAndTheNextTickEnds) {
    list({picture(101), picture(102)});
    show();
    tick();
    ASSERT_TRUE(frmSelector->ShowDone);
    key(Qt::Key_Right);
    // A key after the last entry neither ends the show nor wraps round. It shows the same slide
    // again and arms the timer afresh, which leaves the ending to the next tick.
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(timerArmed());
    EXPECT_TRUE(frmSelector->ShowDone);
    tick();
    EXPECT_FALSE(projectorUp());

    options(false, false, false, 5);  // without the timer the last slide stays until Esc
    show();
    key(Qt::Key_Space);
    // The Space before this loop reached the last slide; these three find nothing further to step
    // to.
    for (int i = 0; i < 3; ++i) key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(projectorUp());
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
}

namespace {
// Every way a picture can be invalid: the show treats each as a black slide.
struct InvalidCase {
    const char* name;
    const char* file;
    const char* content;
};

class InvalidPicture : public ShowWindows, public ::testing::WithParamInterface<InvalidCase> {
protected:
    std::string invalid() {
        const std::string p = path(GetParam().file);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the show can load it.
        std::ofstream(p) << GetParam().content;
        return p;
    }
};
}  // namespace

TEST_P(InvalidPicture, InTheMiddleGoesBlackWaitsForAKeyAndStillPreloadsTheNext) {
    list({picture(101), invalid(), picture(103)});
    show();
    EXPECT_TRUE(timerArmed());
    // The invalid entry has already failed as the preload, while the good first slide is on screen
    // with its timer running.
    EXPECT_FALSE(frmSelector->SlideLoaded);
    tick();
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(projectorUp());
    // Reaching the black slide turns the timer off although the option is on, so only a key moves
    // the show along.
    EXPECT_FALSE(frmSelector->Timer->Enabled());
    // The third entry was preloaded in the same step that went black; without that the next key
    // would have nothing to show.
    EXPECT_EQ(frmSelector->SlideIndex, 3);
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 103);
    EXPECT_TRUE(timerArmed());
    EXPECT_TRUE(frmSelector->ShowDone);
    tick();
    EXPECT_FALSE(projectorUp());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(InvalidPicture, AtTheEndLeavesBlackWithTheTimerOffUntilEsc) {
    list({picture(101), invalid()});
    show();
    tick();
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(frmSelector->ShowDone);
    EXPECT_FALSE(frmSelector->Timer->Enabled());
    // With no entry left, the keys must neither bring back the first picture nor close the
    // projector.
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(projectorUp());
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
}

TEST_P(InvalidPicture, FirstShowsTheProjectorBlackAndWaitsForAKey) {
    list({invalid(), picture(102)});
    show();
    EXPECT_TRUE(projectorUp());
    EXPECT_EQ(onScreen(), 0);
    EXPECT_FALSE(frmSelector->Timer->Enabled());
    // A bad first entry does not stop the start: the second has been preloaded behind the black
    // screen.
    EXPECT_EQ(frmSelector->SlideIndex, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(timerArmed());
}

INSTANTIATE_TEST_SUITE_P(ShowSteps, InvalidPicture,
                         ::testing::Values(InvalidCase{"UnknownExtension", "photo.GIF", "GIF89a"},
                                           InvalidCase{"NoExtension", "photo", ""},
                                           InvalidCase{"GifNamedJpeg", "photo.jpg", "GIF89a"},
                                           InvalidCase{"DamagedKindData", "photo.solid",
                                                       "garbage"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Every way an entry can fail other than as an invalid picture, each with the text its one box
// shows.
struct BrokenCase {
    const char* name;
    const char* file;
    Bytes content;
    bool deleted;  // written, then removed before the show
    // The case runs with pictures fitted to the screen, for an error that needs this option.
    bool shrink;
    const char* message;  // "%s": the file's path
};

// The header claims 50000 * 50000 = 2,500,000,000 pixels and no pixel bytes go with it, so the
// declared size alone has to cause the error.
Bytes bitmapOverTheLimits() {
    return fixtures::bmpFile(fixtures::infoHeader({.width = 50000, .height = 50000}), {});
}

// An enhanced metafile header that declares 4096 bytes in a file of 108.
Bytes shortEnhancedMetafile() {
    // The thirteen fields written one by one take 52 bytes; zeros then fill the header up to the
    // 108 it declares for itself.
    Bytes b;
    fixtures::put32(b, 1);                              // type: header
    fixtures::put32(b, 108);                            // header size
    for (int i = 0; i < 8; ++i) fixtures::put32(b, 0);  // bounds, frame
    fixtures::put32(b, 0x464D4520);                     // " EMF"
    fixtures::put32(b, 0x10000);                        // version
    fixtures::put32(b, 4096);                           // total size
    while (b.size() < 108) fixtures::put32(b, 0);
    return b;
}

struct BrokenParam {
    BrokenCase broken;
    bool timer;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenParam. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenParam& p, std::ostream* os) {
    *os << p.broken.name << (p.timer ? ", timer on" : ", timer off");
}

class BrokenEntry : public ShowWindows, public ::testing::WithParamInterface<BrokenParam> {
protected:
    const BrokenCase& c() const { return GetParam().broken; }
    void SetUp() override {
        // The base set-up comes first because options() works on the windows of the fixture.
        ShowWindows::SetUp();
        options(false, c().shrink, GetParam().timer, 5);
    }
    std::string broken() {
        const std::string p = path(c().file);
        // Binary mode keeps the bytes as given, and the temporary stream is closed before the file
        // may be removed below.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(c().content.data()),
                   std::streamsize(c().content.size()));
        if (c().deleted) std::remove(p.c_str());
        return p;
    }
    // Puts the path in place of the first "%s"; a message without one comes back unchanged.
    std::string message(const std::string& p) const {
        std::string text = c().message;
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, p);
        return text;
    }
    // A tick with the timer on, Space with it off.
    void next() {
        if (GetParam().timer)
            tick();
        else
            key(Qt::Key_Space);
    }
    // Tells whether the timer is as the option asks after a good slide: armed when on, disabled
    // when off.
    bool timerAsOption() const {
        return GetParam().timer ? timerArmed() : !frmSelector->Timer->Enabled();
    }
};
}  // namespace

TEST_P(BrokenEntry, InTheMiddleIsReportedOnceThenPassedOverAsBlack) {
    const std::string p = broken();
    list({picture(101), p, picture(103)});
    show();
    next();
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(projectorUp());
    EXPECT_FALSE(frmSelector->Timer->Enabled());  // as after an invalid picture: wait for a key
    EXPECT_EQ(frmSelector->SlideIndex, 3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString(), message(p));
    EXPECT_EQ(boxes.shown[0].caption, "Pixane");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);

    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 103);
    EXPECT_TRUE(timerAsOption());
    EXPECT_TRUE(frmSelector->ShowDone);
    // Stepping past the broken entry must not report it a second time.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_P(BrokenEntry, FirstIsReportedOnceAndTheShowStartsBlack) {
    const std::string p = broken();
    list({p, picture(102)});
    show();
    EXPECT_TRUE(projectorUp());
    EXPECT_EQ(onScreen(), 0);
    EXPECT_EQ(frmSelector->SlideIndex, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(timerAsOption());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_P(BrokenEntry, LastIsReportedOnceAndKeysChangeNothingUntilEsc) {
    const std::string p = broken();
    list({picture(101), p});
    show();
    next();
    // The show has run out of entries, so further keys leave the slide black and must not raise
    // the error again.
    for (int i = 0; i < 3; ++i) key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(frmSelector->ShowDone);
    EXPECT_TRUE(projectorUp());
    EXPECT_EQ(boxes.shown.size(), 1u);
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
}

namespace {
const BrokenCase kBroken[] = {
    {"DeletedFile", "gone.jpg", {}, true, false, "Cannot open file %s."},
    {"TwoByteBitmap", "two.bmp", {'B', 'M'}, false, false, "Stream read error."},
    {"ShortIcon", "short.ico", {0, 0, 1}, false, false, "Stream read error."},
    {"ShortEnhancedMetafile", "short.emf", shortEnhancedMetafile(), false, false,
     "Stream read error."},
    {"BitmapOverTheLimits", "huge.bmp", bitmapOverTheLimits(), false, false, "Out of memory."},
    {"EmptyPictureShrunk", "empty.bmp", {}, false, true, "Invalid floating point operation."},
};

// Pairs each case with the timer on and then off, so six cases give twelve runs.
std::vector<BrokenParam> brokenParams() {
    std::vector<BrokenParam> params;
    for (const BrokenCase& c : kBroken)
        for (bool timer : {true, false}) params.push_back({c, timer});
    return params;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(ShowSteps, BrokenEntry, ::testing::ValuesIn(brokenParams()),
                         [](const auto& info) {
                             // Yields names such as DeletedFileTimerOn; GoogleTest needs them
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.broken.name) +
                                    (info.param.timer ? "TimerOn" : "TimerOff");
                         });

TEST_F(ShowWindows, ARefusedTimerStopsTheStepBeforeTheProjectorAndThePreload) {
    list({picture(101), picture(102)});
    TTimer::setRefuseTimersForTesting(true);
    show();
    // The refusal is a static setting shared by all timers, so it is lifted before the first
    // assertion that could leave the test early.
    TTimer::setRefuseTimersForTesting(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Not enough timers available.");
    EXPECT_FALSE(projectorUp());
    // Still 1: the first entry was loaded, but the error broke off the step before the second was
    // preloaded.
    EXPECT_EQ(frmSelector->SlideIndex, 1);
}

TEST_F(ShowWindows, EscThenShowStartsAgainAtTheFirstEntryWithTheOptionsAsTheyNowStand) {
    list({picture(101), picture(102), picture(103)});
    show();
    tick();
    key(Qt::Key_Escape);
    EXPECT_FALSE(projectorUp());
    EXPECT_FALSE(frmSelector->Timer->Enabled());
    EXPECT_EQ(onScreen(), 102);  // both pictures stay in their controls
    options(false, false, false, 5);
    show();
    EXPECT_EQ(onScreen(), 101);
    EXPECT_TRUE(projectorUp());
    EXPECT_FALSE(frmSelector->Timer->Enabled());
}

TEST_F(ShowWindows, OptionsChangedDuringAShowTakeEffectAtTheNextStep) {
    list({picture(101), picture(2000, 1000)});
    show();
    // The first slide is already up with the old options; the tick after this has to pick up all
    // four new values.
    options(true, true, true, 7);
    tick();
    EXPECT_EQ(frmSelector->Timer->Interval(), 7000);
    EXPECT_TRUE(frmProjector->Image1->Stretch());
    EXPECT_EQ(frmProjector->Image1->Width(), 1024);
    EXPECT_FALSE(frmSelector->ShowDone);  // repeat was turned on before the last entry's step
    tick();
    // The repeat turned on during the show takes effect here, going from the last entry back to
    // the first.
    EXPECT_EQ(onScreen(), 101);
    options(true, false, false, 7);
    tick();
    // The same picture as before, now at its own size because fitting was turned off one step
    // earlier.
    EXPECT_EQ(onScreen(), 2000);
    EXPECT_FALSE(frmProjector->Image1->Stretch());
    EXPECT_FALSE(frmSelector->Timer->Enabled());
}

// A run of n delimiters becomes (n + 1) / 2 of them in whole numbers: 1 stays 1, 2 gives 1, 3
// gives 2 and 4 gives 2.
TEST(SlidePath, EachRunOfDelimitersIsHalvedRoundingUp) {
    const std::pair<std::string, std::string> cases[] = {
        {"//photo.jpg", "/photo.jpg"},
        {"/pics//a.jpg", "/pics/a.jpg"},
        {"//server/share/a.jpg", "/server/share/a.jpg"},
        {"/a///b.jpg", "/a//b.jpg"},
        {"/a////b.jpg", "/a//b.jpg"},
        {"/a/b.jpg", "/a/b.jpg"},
        {"a//", "a/"},
        {"", ""},
    };
    for (const auto& [entry, loaded] : cases)
        EXPECT_EQ(collapseDoubledDelimiters(entry), loaded) << entry;
}

TEST_F(ShowWindows, AnEntryMadeAtTheRootIsLoadedWithOneDelimiterAndStaysAsItWas) {
    const std::string picturePath = picture(101);
    const std::string entry = dir.path().toStdString() + "//101.solid";
    // One entry has the doubled delimiter before the file name, the other at the very start of the
    // path; the first is shown and the second preloaded.
    list({entry, "/" + picturePath});
    show();
    EXPECT_EQ(onScreen(), 101);
    EXPECT_TRUE(frmSelector->SlideLoaded);  // "//" + the absolute path loaded as well
    // The delimiters are halved just for loading, so the list keeps the text it was given.
    EXPECT_EQ(frmSelector->lbSelectedPics->Item(0), entry);
    EXPECT_TRUE(boxes.shown.empty());
}
