#include <fstream>

#include "show/SlidePath.h"
#include "tests/show/ShowWindows.h"

namespace {
constexpr int Ended = -1;  // the show is over: projector hidden, both pictures empty

struct TimedCase {
    const char* name;
    bool repeat;
    std::vector<int> afterShowThenEachTick;  // slide widths on screen, or Ended
};

class TimedShow : public ShowWindows, public ::testing::WithParamInterface<TimedCase> {};
}  // namespace

TEST_P(TimedShow, EachTickShowsTheNextEntryUntilTheEnd) {
    const TimedCase& c = GetParam();
    options(c.repeat, false, true, 5);
    list({picture(101), picture(102), picture(103)});
    show();
    for (std::size_t step = 0; step < c.afterShowThenEachTick.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int expected = c.afterShowThenEachTick[step];
        if (expected == Ended) {
            EXPECT_FALSE(projectorUp());
            EXPECT_FALSE(frmSelector->Timer->Enabled());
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

INSTANTIATE_TEST_SUITE_P(
    Sequencer, TimedShow,
    ::testing::Values(TimedCase{"NoRepeat", false, {101, 102, 103, Ended}},
                      TimedCase{"Repeat", true, {101, 102, 103, 101, 102, 103, 101}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowWindows, OneEntryIsTheLastAtOnceAndTheFirstTickEndsTheShow) {
    list({picture(101)});
    show();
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
    EXPECT_FALSE(frmSelector->Timer->Counting());
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
}

TEST_F(ShowWindows, AfterTheEndKeysShowTheLastPictureAgainAndTheNextTickEnds) {
    list({picture(101), picture(102)});
    show();
    tick();
    ASSERT_TRUE(frmSelector->ShowDone);
    key(Qt::Key_Right);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(timerArmed());
    EXPECT_TRUE(frmSelector->ShowDone);
    tick();
    EXPECT_FALSE(projectorUp());

    options(false, false, false, 5);  // without the timer the last slide stays until Esc
    show();
    key(Qt::Key_Space);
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
        std::ofstream(p) << GetParam().content;
        return p;
    }
};
}  // namespace

TEST_P(InvalidPicture, InTheMiddleGoesBlackWaitsForAKeyAndStillPreloadsTheNext) {
    list({picture(101), invalid(), picture(103)});
    show();
    EXPECT_TRUE(timerArmed());
    EXPECT_FALSE(frmSelector->SlideLoaded);
    tick();
    EXPECT_EQ(onScreen(), 0);
    EXPECT_TRUE(projectorUp());
    EXPECT_FALSE(frmSelector->Timer->Enabled());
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
    EXPECT_EQ(frmSelector->SlideIndex, 2);
    key(Qt::Key_Space);
    EXPECT_EQ(onScreen(), 102);
    EXPECT_TRUE(timerArmed());
}

INSTANTIATE_TEST_SUITE_P(Sequencer, InvalidPicture,
                         ::testing::Values(InvalidCase{"UnknownExtension", "photo.GIF", "GIF89a"},
                                           InvalidCase{"NoExtension", "photo", ""},
                                           InvalidCase{"GifNamedJpeg", "photo.jpg", "GIF89a"},
                                           InvalidCase{"DamagedKindData", "photo.solid",
                                                       "garbage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowWindows, AMissingFileIsReportedAtEveryTickWithThePictureBeforeItKept) {
    const std::string missing = path("missing.jpg");
    list({picture(101), missing, picture(103)});
    show();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.toStdString(), "Cannot open file " + missing + ".");
    EXPECT_EQ(boxes.shown[0].caption, "Pixane");
    for (int i = 0; i < 2; ++i) {
        tick();
        EXPECT_EQ(onScreen(), 101);
        EXPECT_TRUE(timerArmed());
        EXPECT_EQ(frmSelector->SlideIndex, 1);
    }
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown.back().text, boxes.shown[0].text);
}

TEST_F(ShowWindows, AMissingFirstEntryIsReportedAndNothingIsShown) {
    list({path("missing.jpg"), picture(102)});
    show();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_FALSE(projectorUp());
    EXPECT_EQ(frmSelector->SlideIndex, 0);
}

TEST_F(ShowWindows, ARefusedTimerStopsTheStepBeforeTheProjectorAndThePreload) {
    list({picture(101), picture(102)});
    TTimer::SetRefuseTimersForTesting(true);
    show();
    TTimer::SetRefuseTimersForTesting(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Not enough timers available.");
    EXPECT_FALSE(projectorUp());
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
    options(true, true, true, 7);
    tick();
    EXPECT_EQ(frmSelector->Timer->Interval(), 7000);
    EXPECT_TRUE(frmProjector->Image1->Stretch());
    EXPECT_EQ(frmProjector->Image1->Width(), 1024);
    EXPECT_FALSE(frmSelector->ShowDone);  // repeat was turned on before the last entry's step
    tick();
    EXPECT_EQ(onScreen(), 101);
    options(true, false, false, 7);
    tick();
    EXPECT_EQ(onScreen(), 2000);
    EXPECT_FALSE(frmProjector->Image1->Stretch());
    EXPECT_FALSE(frmSelector->Timer->Enabled());
}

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
    list({entry, "/" + picturePath});
    show();
    EXPECT_EQ(onScreen(), 101);
    EXPECT_TRUE(frmSelector->SlideLoaded);  // "//" + the absolute path loaded as well
    EXPECT_EQ(frmSelector->lbSelectedPics->Item(0), entry);
    EXPECT_TRUE(boxes.shown.empty());
}
