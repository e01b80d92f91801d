// The main screen's picture and animation: where the picture and its origin
// lie for each window size, when the slides start, how the glow follows the
// mouse, which summary the pilot gets, and the logo, slide-frame and sound
// rules that keep bad data from hanging or reading outside an image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameFlags.h"
#include "game/flow/MainScreenAnimation.h"
#include "game/flow/MainScreenLayout.h"
#include "game/flow/MainScreenPicture.h"
#include "game/flow/MainScreenSounds.h"
#include "game/player/Util.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSamples.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/Pictures.h"
#include "toolbox/Present.h"
#include "toolbox/ResType.h"

#include "platform/Forbidden.h"

namespace {

TEST(MainScreenOrigin, ThePictureIsCentredThenMovedForSmallWindows)
{
    DecodedImage design{};
    design.width = kMainDesignWidth;
    design.height = kMainDesignHeight;
    // For 800 x 600, centring gives (600 - 768) / 2 = -84 and (800 - 1024) / 2 = -112, and the
    // move up makes the top -144. For 640 x 480 it gives -144 and -192, then 60 off each: -204 and
    // -252. The centre moves along with the picture, so there it is 240 - 60 = 180 down and 320 -
    // 60 = 260 across. Rect lists top, left, bottom, right.
    struct Case {
        const char* what;
        int16_t width, height;
        Rect picture;
        Point centre, origin;  // v, h
    } const cases[] = {
        {"1024 x 768: the design fills the window", 1024, 768, {0, 0, 768, 1024}, {384, 512}, {0, 0}},
        {"800 x 600: centred, then 60 up", 800, 600, {-144, -112, 624, 912}, {240, 400}, {-144, -112}},
        {"640 x 480: 60 up and 60 left too", 640, 480, {-204, -252, 564, 772}, {180, 260}, {-204, -252}},
    };
    for (const Case& c : cases) {
        const Rect where = PlaceMainPicture(&design, Rect{0, 0, c.height, c.width});
        // The picture's rectangle is the only input. The stored rectangle, the centre and the
        // button origin all come from it, so they cannot drift apart when the window size changes.
        SetMainScreenOrigin(where);
        EXPECT_EQ(MainPictureRect.top, c.picture.top) << c.what;
        EXPECT_EQ(MainPictureRect.left, c.picture.left) << c.what;
        EXPECT_EQ(MainPictureRect.bottom, c.picture.bottom) << c.what;
        EXPECT_EQ(MainPictureRect.right, c.picture.right) << c.what;
        EXPECT_EQ(MainScreenCenter.h, c.centre.h) << c.what;
        EXPECT_EQ(MainScreenCenter.v, c.centre.v) << c.what;
        EXPECT_EQ(MainButtonOrigin.h, c.origin.h) << c.what;
        EXPECT_EQ(MainButtonOrigin.v, c.origin.v) << c.what;
    }
}

TEST(MainScreenOrigin, PlacesAreOffsetsFromTheButtonOrigin)
{
    // The origin is shared global state, so the test sets it and does not depend on what another
    // test left. These are the values of an 800 x 600 window.
    SetMainScreenOrigin(Rect{-144, -112, 624, 912});
    const Rect button = MainScreenRect(kMainButtonPlaces[4], 140, 48);
    EXPECT_EQ(button.left, -112 + kMainButtonPlaces[4].h);
    EXPECT_EQ(button.top, -144 + kMainButtonPlaces[4].v);
    EXPECT_EQ(button.right - button.left, 140);
    EXPECT_EQ(button.bottom - button.top, 48);
}

// Every place of our design lies where an 800 x 600 window still shows the
// flight view: the picture starts 112 left and 144 above the window, and the
// status strip takes the window's rightmost 194 columns.
TEST(MainScreenOrigin, EveryPartShowsInAnEightHundredWindow)
{
    // Right and bottom are the edges after the last pixel, so touching the limit is still in view.
    // A button 140 wide may start as far right as 578, since 578 + 140 - 112 = 606 = 800 - 194.
    const auto inView = [](MainPlace p, int16_t width, int16_t height) {
        return p.h - 112 >= 0 && p.h + width - 112 <= 800 - 194 && p.v - 144 >= 0 && p.v + height - 144 <= 600;
    };
    for (const MainPlace& p : kMainButtonPlaces) EXPECT_TRUE(inView(p, 140, 48)) << p.h << "," << p.v;
    for (const MainPlace& p : kMainSlidePlaces) EXPECT_TRUE(inView(p, 170, 130)) << p.h << "," << p.v;
    EXPECT_TRUE(inView(kMainHighlightPlace, 510, 130));
    EXPECT_TRUE(inView(kMainLogoPlace, 400, 90));
}

// The six words of a spïn, big-endian.
std::string Spin(int16_t spriteId, int16_t width, int16_t height, int16_t across, int16_t down)
{
    std::string data;
    for (const int16_t word : {spriteId, int16_t{-1}, width, height, across, down}) {
        // The word is made unsigned before the shift so that a negative value gives its plain high
        // byte: -1 is written as FF FF.
        data += static_cast<char>(static_cast<uint16_t>(word) >> 8);
        data += static_cast<char>(word & 0xFF);
    }
    return data;
}

class MainScreenSlidesTest : public ResourceTest {
protected:
    void TearDown() override
    {
        // The animations go before the base class takes down the resources they were loaded from.
        // GameInBackground is global and would otherwise make the next test's slides start out
        // complete.
        DisposeMainScreenAnimations();
        GameInBackground = false;
        ResourceTest::TearDown();
    }
    // Slide spïn records of the given frame counts; 0 leaves that slide out.
    void LoadSlides(const std::vector<int16_t>& lengths)
    {
        ResourceWriter writer;
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (lengths[i] > 0) {
                // Only the record is written, with no picture for its sprite id, so the tests rest
                // on the frame count: one across by the given length down. The id comes from the
                // slide's position, so leaving one slide out does not renumber the later ones.
                Add(&writer, kResTypeSpin, static_cast<int16_t>(608 + i),
                    Spin(static_cast<int16_t>(2608 + i), 170, 130, 1, lengths[i]));
            }
        }
        OpenResources(writer);
        LoadMainScreenAnimations();
    }
    static std::vector<int16_t> Counters()
    {
        // The counters come in slide order. A negative one is still waiting for its turn, and one
        // equal to the slide's length means it is complete.
        std::vector<int16_t> counters;
        for (const MainScreenSlide& slide : MainSlides) counters.push_back(slide.counter);
        return counters;
    }
};

TEST_F(MainScreenSlidesTest, EachSlideStartsWhenTheOneBeforeIsHalfWay)
{
    // The first slide starts at -1, and each later one at the counter before it less half the
    // length before it: -1 - 10 / 2 = -6, then -6 - 8 / 2 = -10. With 7 and 5 the halves are 3 and
    // 2, giving -4 and -6. A missing slide has length 0 and counter 0, so the slide after it also
    // starts at 0 and does not wait for the first.
    struct Case {
        const char* what;
        bool background;
        std::vector<int16_t> lengths;
        std::vector<int16_t> counters;
    } const cases[] = {
        {"lengths 10, 8, 6", false, {10, 8, 6}, {-1, -6, -10}},
        {"odd halves truncate toward zero", false, {7, 5, 3}, {-1, -4, -6}},
        {"a missing middle slide is complete at once", false, {10, 0, 6}, {-1, 0, 0}},
        {"in the background every slide is complete", true, {10, 8, 6}, {10, 8, 6}},
    };
    for (const Case& c : cases) {
        GameInBackground = c.background;
        LoadSlides(c.lengths);
        EXPECT_EQ(Counters(), c.counters) << c.what;
        // The slides and the resource file both go, so that the next row cannot find a slide that
        // it means to leave out.
        DisposeMainScreenAnimations();
        CloseAllResFiles();
    }
}

TEST_F(MainScreenSlidesTest, AMissingSlideCountsAsFinished)
{
    LoadSlides({10, 0, 6});
    EXPECT_FALSE(SlideComplete(0));
    // The missing slide has no frames to wait for, so its counter of 0 already equals its length.
    // It must not hold up the rest, yet the two real slides still keep the whole set from being
    // complete.
    EXPECT_TRUE(SlideComplete(1));
    EXPECT_FALSE(AllSlidesComplete());
}

// The slides step once a tick, with their start and end sounds; in the
// background nothing moves and nothing sounds.
class MainScreenStepTest : public MainScreenSlidesTest {
protected:
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        PlatformClock_UseTestClock(1151150400);
    }
    void SetUp() override
    {
        MainScreenSlidesTest::SetUp();
        // The mixer is opened without a device, so voices can be counted on a machine that has no
        // sound.
        ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
        for (SoundSample*& sound : MainScreenSounds) sound = MakeTestSample(std::vector<uint8_t>(4096, 3), 11025);
        PresentHold = true;
    }
    void TearDown() override
    {
        PresentHold = false;
        // The mixer closes first, because its voices may still be reading the samples freed below.
        Sound_Close();
        for (SoundSample*& sound : MainScreenSounds) {
            Platform_DisposePtr(sound);
            sound = nullptr;
        }
        MainScreenSlidesTest::TearDown();
    }
    // The test clock moves only while the game waits.
    static void NextTick() { Platform_Sleep(17); }
    static int32_t Playing(MainScreenSound which) { return Sound_CountPlaying(MainScreenSounds[which]); }
};

TEST_F(MainScreenStepTest, ASlideSoundsAtItsStartAndEndAndIsThenCopied)
{
    // The other two slides are missing and so finished from the start, which leaves every sound
    // counted below to the first slide.
    LoadSlides({2, 0, 0});
    NextTick();
    AnimateMainScreen();
    EXPECT_EQ(MainSlides[0].counter, 0) << "-1 becomes 0: nothing sounds yet";
    EXPECT_EQ(Playing(kSlideStartSound), 0);
    // The clock has not moved since the last call, so this one must change nothing, however often
    // the screen is drawn within a tick.
    AnimateMainScreen();
    EXPECT_EQ(MainSlides[0].counter, 0) << "at most one step a tick";
    NextTick();
    AnimateMainScreen();
    EXPECT_EQ(MainSlides[0].counter, 1);
    EXPECT_EQ(Playing(kSlideStartSound), 1);
    EXPECT_EQ(Playing(kSlideEndSound), 0);
    NextTick();
    // The counter goes from 1 to 2, the slide's full length. That sets off the end sound, and the
    // same call then replaces the 2 with the copied mark, so a caller never sees the 2.
    AnimateMainScreen();
    EXPECT_EQ(MainSlides[0].counter, kSlideCopied) << "complete, then copied in the same step";
    EXPECT_EQ(Playing(kSlideEndSound), 1);
}

TEST_F(MainScreenStepTest, InTheBackgroundTheSlidesAreCompleteAndSilent)
{
    GameInBackground = true;
    LoadSlides({3, 3, 3});
    // Five ticks are more than the three frames of a slide, so any movement would show. The
    // counters must stay at 3 and not even turn into the copied mark.
    for (int i = 0; i < 5; ++i) {
        NextTick();
        AnimateMainScreen();
    }
    EXPECT_EQ(Counters(), (std::vector<int16_t>{3, 3, 3}));
    EXPECT_TRUE(AllSlidesComplete());
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
}

// A missing sound is a null sample, which counts every voice: waiting on it
// would follow whatever else plays, for ever when that loops.
TEST_F(MainScreenStepTest, MissingClickSoundsAreNeverWaitedOn)
{
    // One sample is kept out of the table but alive, to be the voice that has nothing to do with
    // the clicks. All table entries become null, so TearDown frees nothing twice and this test has
    // to free the sample itself.
    SoundSample* other = MainScreenSounds[kSlideStartSound];
    for (SoundSample*& sound : MainScreenSounds) {
        if (sound != other) Platform_DisposePtr(sound);
        sound = nullptr;
    }
    ASSERT_NE(Sound_Play(other, 50, kSoundFullVolume), 0);
    // Nothing plays the mix on in this test, so the other voice does not end by itself. A wait
    // that counted it would never return, which makes the return itself part of the check.
    PlayClickSounds();
    StopMainScreenSounds();
    EXPECT_EQ(Sound_CountPlaying(other), 1) << "no voice but their own is touched";
    // The voice is stopped before its sample is freed, because it would otherwise go on reading
    // that memory.
    Sound_Stop(other);
    Platform_DisposePtr(other);
}

// The output plays a block of the mix each time the clock moves on, as the
// device does on the test clock.
void PlayAsTimePasses(uint64_t)
{
    // The mixed samples are thrown away. What matters is that mixing a block moves every voice
    // forward, which is how a sound comes to its end here. The buffer holds 1024 frames for each
    // channel.
    static int16_t block[1024 * kSoundChannels];
    Sound_MixBlock(block, 1024);
}

// The clicks wait for their sounds to end by sleeping, not by asking the
// mixer over and over: on the test clock the wait passes without a spin.
TEST_F(MainScreenStepTest, TheClicksSleepUntilTheirSoundsEnd)
{
    // The callback is in place only around the clicks. Without it time would pass but no voice
    // would advance, and the wait for the sounds could not end.
    PlatformClock_SetTestClockMoved(PlayAsTimePasses);
    const uint64_t start = Platform_Milliseconds();
    const uint64_t spun = PlatformClock_SpunMilliseconds();
    PlayClickSounds();
    PlatformClock_SetTestClockMoved(nullptr);
    EXPECT_EQ(Sound_CountPlaying(kSoundAllVoices), 0);
    // No voice playing would also be true if no click had ever started, so the time that passed
    // shows that there was something to wait for.
    EXPECT_GT(Platform_Milliseconds(), start) << "the clicks took their time";
    EXPECT_EQ(PlatformClock_SpunMilliseconds(), spun);
}

TEST(MainScreenHighlight, TheGlowRisesOnItsButtonAndMovesByBitDepth)
{
    // The level moves by 4 a step and is held between 0 and 32: 30 becomes 32, not 34, and 2
    // becomes 0, not -2. With 16 bits the glow changes its frame only when it is dark, and the
    // move takes a step of its own without lighting up. With 8 bits the frame changes at once and
    // the level stays as it is. Target 6 stands for no button.
    struct Case {
        const char* what;
        bool sixteenBits;
        int16_t frame, level, target;
        int16_t nextFrame, nextLevel;
    } const cases[] = {
        {"on its button the glow rises by 4", true, 2, 8, 2, 2, 12},
        {"and stops at full", true, 2, 30, 2, 2, 32},
        {"16 bits: a lit glow fades where it is", true, 2, 32, 4, 2, 28},
        {"16 bits: a dark glow moves", true, 2, 0, 4, 4, 0},
        {"16 bits: a fade below 0 stops at 0", true, 2, 2, 6, 2, 0},
        {"8 bits: the glow jumps at once", false, 2, 32, 4, 4, 32},
        {"the mouse leaves every button", false, 1, 16, 6, 6, 16},
    };
    for (const Case& c : cases) {
        int16_t frame = c.frame, level = c.level;
        StepHighlight(c.target, c.sixteenBits, &frame, &level);
        EXPECT_EQ(frame, c.nextFrame) << c.what;
        EXPECT_EQ(level, c.nextLevel) << c.what;
    }
}

// The full course of one move, where the table above checks single steps. Reaching 0 and changing
// the frame are separate steps, which is why 0 appears twice in the list.
TEST(MainScreenHighlight, MovingBetweenButtonsFadesOutThenIn)
{
    int16_t frame = 0, level = kHighlightFull;
    std::vector<int16_t> levels;
    for (int step = 0; step < 10; ++step) {
        StepHighlight(1, true, &frame, &level);
        levels.push_back(level);
    }
    // Eight steps fade the old glow out; the ninth moves it, the tenth lights it.
    EXPECT_EQ(levels, (std::vector<int16_t>{28, 24, 20, 16, 12, 8, 4, 0, 0, 4}));
    EXPECT_EQ(frame, 1);
}

TEST(MainScreenLogo, ANewFrameOnlyWithTwoFramesOrMore)
{
    struct Case {
        const char* what;
        int16_t current, count;
        bool draws;
    } const cases[] = {
        {"no frames: no draw (a draw from 0 would reseed)", 0, 0, false},
        {"one frame: nothing to change to", 0, 1, false},
        {"two frames: the other one", 0, 2, true},
        {"four frames", 3, 4, true},
    };
    for (const Case& c : cases) {
        // The seed is the witness: a random draw changes it, so a seed still at 12345 proves that
        // none was made. It is set anew for each row, since an earlier draw would have altered it.
        RandomSeed = 12345;
        const int16_t next = PickLogoFrame(c.current, c.count);
        if (c.draws) {
            // The current frame must never come up again. With two frames this leaves a single
            // choice, and with four it leaves any of the other three.
            EXPECT_NE(next, c.current) << c.what;
            EXPECT_GE(next, 0) << c.what;
            EXPECT_LT(next, c.count) << c.what;
            EXPECT_NE(RandomSeed, 12345u) << c.what;
        } else {
            EXPECT_EQ(next, c.current) << c.what;
            EXPECT_EQ(RandomSeed, 12345u) << c.what << ": no draw";
        }
    }
}

TEST(MainScreenStrips, FrameNLiesNFrameHeightsDownTheColumnCutToTheImage)
{
    // A frame's top is its index times the height, so index 2 gives 260 to 390. An image 300 rows
    // high cuts that to 260 to 300, and index 3 would start at 390, past the end, so the result is
    // empty. An image 100 wide cuts the right edge from 170 to 100. Whoever copies the rectangle
    // therefore never reads outside the image.
    struct Case {
        const char* what;
        Rect image;
        int16_t width, height, index;
        Rect frame;
    } const cases[] = {
        {"first frame", {0, 0, 390, 170}, 170, 130, 0, {0, 0, 130, 170}},
        {"third frame, down not across", {0, 0, 390, 170}, 170, 130, 2, {260, 0, 390, 170}},
        {"past the last frame: nothing", {0, 0, 390, 170}, 170, 130, 3, {0, 0, 0, 0}},
        {"a short image cuts the last frame", {0, 0, 300, 170}, 170, 130, 2, {260, 0, 300, 170}},
        {"a narrow image cuts every frame", {0, 0, 390, 100}, 170, 130, 1, {130, 0, 260, 100}},
        {"a negative index: nothing", {0, 0, 390, 170}, 170, 130, -1, {0, 0, 0, 0}},
        {"frames of no height: nothing", {0, 0, 390, 170}, 170, 0, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = ColumnFrameRect(c.image, c.width, c.height, c.index);
        EXPECT_EQ(r.top, c.frame.top) << c.what;
        EXPECT_EQ(r.left, c.frame.left) << c.what;
        EXPECT_EQ(r.bottom, c.frame.bottom) << c.what;
        EXPECT_EQ(r.right, c.frame.right) << c.what;
    }
}

class PilotSummaryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Ships is pointed at zeroed slots owned by the fixture, so the test needs neither
        // InitArrays nor any game data.
        savedShips_ = Ships;
        ships_.assign(kShipSlots, ShipObject{});
        Ships = ships_.data();
    }
    void TearDown() override
    {
        // The old pointer goes back before the vector is destroyed, or Ships would be left
        // pointing at freed memory. The third slide is reset because it is shared with the slide
        // tests.
        Ships = savedShips_;
        CreatingPilot = PilotLoaded = false;
        MainSlides[2] = MainScreenSlide{};
    }
    std::vector<ShipObject> ships_;
    ShipObject* savedShips_ = nullptr;
};

TEST_F(PilotSummaryTest, TheSummaryFollowsThePilotAndTheThirdSlide)
{
    // Creating a pilot comes before everything else, even a loaded pilot. Without a pilot the
    // third slide decides: blank while it runs, the no-pilot text once it is done. With a pilot
    // the slide no longer matters, as its counter of 0 shows, and the ship decides: no armour or a
    // running death timer means it is lost.
    struct Case {
        const char* what;
        bool creating, loaded;
        int16_t thirdSlide;  // counter of a 6-frame slide
        float armour, deathTimer;
        PilotSummary summary;
    } const cases[] = {
        {"creating a pilot, over a loaded one", true, true, kSlideCopied, 100, 0, PilotSummary::kCreatingPilot},
        {"no pilot while the third slide runs", false, false, 3, 100, 0, PilotSummary::kBlank},
        {"no pilot once it has finished", false, false, 6, 100, 0, PilotSummary::kNoPilot},
        {"no pilot, finished and copied", false, false, kSlideCopied, 100, 0, PilotSummary::kNoPilot},
        {"a living pilot", false, true, 0, 100, 0, PilotSummary::kPilot},
        {"no armour left", false, true, 0, 0, 0, PilotSummary::kShipLost},
        {"dying", false, true, 0, 100, 3, PilotSummary::kShipLost},
    };
    for (const Case& c : cases) {
        CreatingPilot = c.creating;
        PilotLoaded = c.loaded;
        // With six frames, a counter of 3 is still running and 6 is complete. The copied mark must
        // count as complete as well, although it is not the length.
        MainSlides[2].strip.frameCount = 6;
        MainSlides[2].counter = c.thirdSlide;
        Ships[0].armour = c.armour;
        Ships[0].deathTimer = c.deathTimer;
        EXPECT_EQ(ChoosePilotSummary(), c.summary) << c.what;
    }
}

// The length goes into a single byte, so the text may have at most 255 characters; the longest
// name used here has 250.
std::string Pascal(const std::string& text) { return static_cast<char>(text.size()) + text; }

TEST(PilotSummaryText, TheLostShipLineNamesThePilot)
{
    const std::string lost = Pascal("was lost.");
    // The special line goes by the first six letters with their case: a longer name that starts
    // with them gets it too, with only those six shown, while a lower-case initial or a shorter
    // name gets the usual line. The long name shows the cut: 250 letters, the space and the four
    // characters that still fit make 255.
    struct Case {
        std::string name;
        std::string line;
    } const cases[] = {
        {"Ada", "Ada was lost."},
        {"Jebbit", "Oh my God! They killed Jebbit!"},
        {"Jebbitson", "Oh my God! They killed Jebbit!"},
        {"jebbit", "jebbit was lost."},
        {"Jebb", "Jebb was lost."},
        {std::string(250, 'x'), std::string(250, 'x') + " was "},  // cut at 255 characters
    };
    for (const Case& c : cases) {
        const std::string name = Pascal(c.name);
        // A length byte and 255 characters, the most a Pascal string can hold, so a line cut at
        // that length fills the buffer exactly.
        uint8_t line[256];
        ComposeShipLostLine(reinterpret_cast<const uint8_t*>(name.data()),
                            reinterpret_cast<const uint8_t*>(lost.data()), line);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(line + 1), line[0]), c.line) << c.name;
    }
}

}  // namespace
