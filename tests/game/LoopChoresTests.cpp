// The game loop's chores after each drawn frame, on the test clock: the leave
// key, double speed, the pass counter and its greeting, the frame-rate report;
// and the cursor sprite's frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/SpriteTables.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/GameCursor.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "host/HostWindow.h"
#include "game/screens/StatusMessage.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tests/sound/SoundTestSamples.h"
#include "tests/toolbox/ResourceFixture.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

// The tests press whatever code GameKeys holds at this index after LoadKeyBindings, so they name
// no key of their own and follow a change of the default binding.
constexpr int16_t kLeaveSlot = 23;

// The text is a Pascal string: byte 0 holds the length and the characters start at byte 1. A
// length of 0 gives an empty string, which the tests read as no message.
std::string MessageLine()
{
    return std::string(reinterpret_cast<const char*>(StatusMessageLine.text + 1), StatusMessageLine.text[0]);
}

// A zero length is enough to empty the line, and FlyUntilReported watches that byte for the next
// message. The frame count of -1 leaves the line free for a greeting, unlike a positive count.
void ClearMessageLine()
{
    StatusMessageLine.text[0] = 0;
    StatusMessageLine.remainingFrames = -1;
}

// Key codes below 96 are their set-1 scan codes.
void Press(int16_t code, bool down)
{
    HostEvent event;
    event.message = down ? HostMessage::KeyDown : HostMessage::KeyUp;
    // The code goes in as the scan code unchanged, which holds only below 96. If the default leave
    // key moved above that range, it would need a translation here.
    event.scanCode = static_cast<uint8_t>(code);
    HandleInputMessage(event);
}

// Record tables with the player flying in system 0, and the live keys.
class LoopChoresTest : public ResourceTest {
protected:
    // This hides the base class's static function of the same name, so the base's suite set-up has
    // to be called by hand.
    static void SetUpTestSuite()
    {
        ResourceTest::SetUpTestSuite();
        PlatformClock_UseTestClock(1151150400);
    }
    void SetUp() override
    {
        ResourceTest::SetUp();
        // InitArrays has to come before the first use of Ships, and DisposeArrays in TearDown
        // undoes it.
        InitArrays();
        ShipObject& player = Ships[0];
        player.active = 1;
        player.systemIndex = 0;
        player.armour = 10.0f;
        // With armour left, no death timer and -1 explosions the player counts as flying, the
        // state in which the leave key is accepted.
        player.deathExplosions = -1;
        // The defaults go in first, and LoadKeyBindings then makes them the live keys that Press
        // and CheckLeaveKey share.
        SetDefaultKeys();
        LoadKeyBindings();
        FlightEnded = false;
        DoubleSpeed = DisplayOnlyPass = false;
        FrameRateDisplay = false;
        ClearMessageLine();
    }
    void TearDown() override
    {
        // The leave key's latch outlives the fixture. Releasing the key and letting CheckLeaveKey
        // see it up frees the latch, so that the next test's first press counts. This has to
        // happen while the ship arrays still exist, because the check looks at the player's ship.
        Press(GameKeys[kLeaveSlot], false);
        CheckLeaveKey();
        SDL_SetModState(KMOD_NONE);
        FlightEnded = false;
        FrameCounter = 0;
        DisposeArrays();
        ResourceTest::TearDown();
    }
    // The test clock moves only while the game waits.
    static void WaitTicks(uint32_t ticks) { Platform_Sleep(ticks * 1000 / 60 + 1); }
};

TEST_F(LoopChoresTest, TheLeaveKeyEndsTheFlightOncePerPress)
{
    const int16_t key = GameKeys[kLeaveSlot];
    Press(key, true);
    CheckLeaveKey();
    EXPECT_TRUE(FlightEnded);

    // Clearing the flag by hand shows whether a later check sets it again. Two checks follow, so a
    // latch that lasted for a single pass would be caught too.
    FlightEnded = false;
    CheckLeaveKey();
    CheckLeaveKey();
    EXPECT_FALSE(FlightEnded) << "still held from the last press";

    Press(key, false);
    // This check gives the game a pass in which the key is up. Without it the release and the next
    // press would both fall between two checks, and the key would look held throughout.
    CheckLeaveKey();
    Press(key, true);
    CheckLeaveKey();
    EXPECT_TRUE(FlightEnded);
}

// The leave key held from before the flight starts, or from the screen that
// just closed, is latched: the flush that comes first empties the key map,
// the keyboard's repeats put the key back, and only a press made after it
// came up ends the flight. A key that is up then leaves the first press free.
TEST_F(LoopChoresTest, AHeldLeaveKeyMustComeUpBeforeItEndsTheFlight)
{
    const struct {
        const char* what;
        // The latching function the game runs at that moment: one for the leave key alone, the
        // other for all keys. Both must give the same result for the leave key.
        void (*resume)();
        bool held;
    } cases[] = {
        {"held into the flight", LatchHeldLeaveKey, true},
        {"held as a screen closes", LatchAllKeys, true},
        {"up as the flight starts", LatchHeldLeaveKey, false},
    };
    const int16_t key = GameKeys[kLeaveSlot];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlightEnded = false;
        if (c.held) Press(key, true);
        FlushEvents(0, 0);
        c.resume();
        // The key map is empty at this point although the key is physically down. A latch that let
        // go as soon as the map showed the key up would be freed by this check, and the repeat
        // that follows would end the flight.
        CheckLeaveKey();
        if (c.held) {
            Press(key, true);  // the keyboard repeating
            CheckLeaveKey();
            EXPECT_FALSE(FlightEnded) << "the held key ended the flight";
            Press(key, false);
            CheckLeaveKey();
        }
        // For the row that was never held this is the first press of all, so it also shows that
        // LatchHeldLeaveKey leaves a key that is up unlatched.
        Press(key, true);
        CheckLeaveKey();
        EXPECT_TRUE(FlightEnded) << "a new press did not end the flight";
        Press(key, false);
        CheckLeaveKey();
    }
}

TEST_F(LoopChoresTest, TheLeaveKeyIsRefusedWhileJumpingDyingOrInTheFixedClass)
{
    // Each row differs from a plain flying ship in what should matter. A positive jump timer
    // refuses the key, while the -999 of an arrival does not. For a destroyed ship the death timer
    // runs on below zero: -250 still refuses and -250.5 lets the player leave, so the limit itself
    // belongs to the refusal.
    const struct {
        const char* what;
        float jumpTimer;
        int16_t shipClass;
        float deathTimer;
        int16_t deathExplosions;
        uint8_t active;
        bool leaves;
    } cases[] = {
        {"flying", 0.0f, 3, 0.0f, -1, 1, true},
        {"arriving", -999.0f, 3, 0.0f, -1, 1, true},
        {"jumping", 5.0f, 3, 0.0f, -1, 1, false},
        {"fixed class", 0.0f, 767, 0.0f, -1, 1, false},
        {"dying", 0.0f, 3, 20.0f, -1, 1, false},
        {"exploding", 0.0f, 3, 0.0f, 2, 1, false},
        {"destroyed a moment ago", 0.0f, 3, -100.0f, 0, 0, false},
        {"destroyed at the limit", 0.0f, 3, -250.0f, 0, 0, false},
        {"destroyed long ago", 0.0f, 3, -250.5f, 0, 0, true},
    };
    const int16_t key = GameKeys[kLeaveSlot];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShipObject& player = Ships[0];
        player.jumpTimer = c.jumpTimer;
        player.shipClass = c.shipClass;
        player.deathTimer = c.deathTimer;
        player.deathExplosions = c.deathExplosions;
        player.active = c.active;
        FlightEnded = false;
        Press(key, true);
        CheckLeaveKey();
        EXPECT_EQ(FlightEnded, c.leaves);
        // The key comes up and is checked even after a refused press, so that each row begins with
        // a fresh press and not with a latch left by the row before.
        Press(key, false);
        CheckLeaveKey();
    }
}

// Sound 128 and 129 as mixer samples, and one more voice of no interest.
class DoubleSpeedTest : public LoopChoresTest {
protected:
    void SetUp() override
    {
        LoopChoresTest::SetUp();
        // The mixer runs without an audio device, so the tests can start voices and count them on
        // a machine that has no sound.
        ASSERT_EQ(Sound_OpenWithoutDevice(8, 22050u << 16), 0);
        for (int i = 0; i < 3; ++i) samples_[i] = MakeTestSample(std::vector<uint8_t>(4096, 3), 11025);
    }
    void TearDown() override
    {
        // The mixer closes before the samples are freed, because a voice still playing would read
        // freed memory. The InterfaceSounds entries are cleared for the same reason: they point at
        // these samples.
        Sound_Close();
        for (SoundSample*& sample : samples_) Platform_DisposePtr(sample);
        InterfaceSounds[0] = InterfaceSounds[1] = nullptr;
        LoopChoresTest::TearDown();
    }
    // Index 0 stands for the normal spool-up, 1 for the fast one, and 2 is the unrelated voice,
    // which never enters InterfaceSounds.
    SoundSample* samples_[3] = {};
};

TEST_F(DoubleSpeedTest, FollowsTheFastSpoolUpOrCapsLockAndTheTurn)
{
    // The fast spool-up turns double speed on without Caps Lock. Caps Lock does so too, but the
    // normal spool-up holds it back unless the ship is turning far enough. From 90.9 to 79 is 11.9
    // degrees and counts, to 80 is 10.9 and does not. Across north the short way round is
    // measured: 355 to 6 is 11 degrees and counts, 355 to 5 is 10 and does not.
    const struct {
        const char* what;
        bool fastPlays;
        bool normalPlays;
        bool capsLock;
        float heading;
        int16_t headingWord;
        bool doubleSpeed;
    } cases[] = {
        {"the fast spool-up", true, false, false, 90.0f, 90, true},
        {"no Caps Lock", false, false, false, 90.0f, 90, false},
        {"Caps Lock, steady", false, false, true, 90.0f, 90, true},
        {"Caps Lock, the spool-up", false, true, true, 90.0f, 90, false},
        {"Caps Lock, turning", false, true, true, 90.9f, 79, true},
        {"Caps Lock, a small turn", false, true, true, 90.9f, 80, false},
        {"Caps Lock, turning across north", false, true, true, 355.0f, 6, true},
        {"Caps Lock, a small turn across north", false, true, true, 355.0f, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Voices started for the row before would otherwise still count as playing.
        Sound_Stop(kSoundAllVoices);
        InterfaceSounds[0] = samples_[0];
        InterfaceSounds[1] = samples_[1];
        if (c.normalPlays) Sound_Play(samples_[0], 1, 256);
        if (c.fastPlays) Sound_Play(samples_[1], 1, 256);
        SDL_SetModState(c.capsLock ? KMOD_CAPS : KMOD_NONE);
        Ships[0].heading = c.heading;
        Ships[0].desiredHeading = c.headingWord;
        // Starting from the opposite of the expected value makes the row fail if UpdateDoubleSpeed
        // leaves the flag alone.
        DoubleSpeed = !c.doubleSpeed;
        UpdateDoubleSpeed();
        EXPECT_EQ(DoubleSpeed, c.doubleSpeed);
    }
}

TEST_F(DoubleSpeedTest, MissingSpoolUpSoundsNeverCountAsPlaying)
{
    // Another voice plays; a missing sample must not count it.
    Sound_Play(samples_[2], 1, 256);
    // A null sample asked of the mixer counts every voice. Here the third sample would then pass
    // for the fast spool-up and keep double speed on.
    InterfaceSounds[0] = InterfaceSounds[1] = nullptr;
    DoubleSpeed = true;
    UpdateDoubleSpeed();
    EXPECT_FALSE(DoubleSpeed);

    SDL_SetModState(KMOD_CAPS);
    // Now the normal spool-up is the one at risk: if only that missing sound were taken as
    // playing, it would hold Caps Lock back.
    UpdateDoubleSpeed();
    EXPECT_TRUE(DoubleSpeed) << "Caps Lock and no spool-up";
}

TEST_F(LoopChoresTest, DoubleSpeedOffEndsADisplayOnlyPass)
{
    // Double speed is already off from SetUp, so the pass must be ended by the state itself and
    // not by a change from on to off.
    DisplayOnlyPass = true;
    UpdateDoubleSpeed();
    EXPECT_FALSE(DoubleSpeed);
    EXPECT_FALSE(DisplayOnlyPass);
}

TEST_F(LoopChoresTest, TheCounterWrapsPast1024WithTheGreetingOnItsDay)
{
    // The counter goes up by one until it has passed 1024, so 1023 becomes 1024 without a wrap and
    // 1024 becomes 0. A negative count simply climbs: -15 becomes -14. The greeting needs the
    // wrap, the right month and day, and a message line with no frames left to show.
    const struct {
        const char* what;
        int16_t counter;
        int16_t month;
        int16_t day;
        int16_t hail;
        int16_t after;
        bool greeting;
    } cases[] = {
        {"below the wrap", 1023, 6, 30, 0, 1024, false},
        {"the wrap on its day", 1024, 6, 30, 0, 0, true},
        {"the wrap on another day", 1024, 6, 29, 0, 0, false},
        {"the wrap in another month", 1024, 7, 30, 0, 0, false},
        {"the wrap while a hail shows", 1024, 6, 30, 40, 0, false},
        {"after a landing", -15, 6, 30, 0, -14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageLine();
        FrameCounter = c.counter;
        // This overrides the -1 from ClearMessageLine while the text stays empty, so in the hail
        // row an empty line proves that the greeting was held back.
        StatusMessageLine.remainingFrames = c.hail;  // a hail on the message line
        DateTimeRec today{};
        today.year = 2006;
        today.month = c.month;
        today.day = c.day;
        AdvanceFrameCounter(today);
        EXPECT_EQ(FrameCounter, c.after);
        EXPECT_EQ(MessageLine(), c.greeting ? "Happy birthday Dorrin" : "");
        if (c.greeting) EXPECT_EQ(StatusMessageLine.remainingFrames, 5);
    }
}

class FrameRateTest : public LoopChoresTest {
protected:
    void SetUp() override
    {
        LoopChoresTest::SetUp();
        // The vector counts from zero, so 283 texts are needed to reach index 282. In a list
        // counted from one, the two texts are entries 282 and 283.
        std::vector<std::string> texts(283);
        texts[281] = "Measuring...";
        texts[282] = "fps";
        ResourceWriter writer;
        Add(&writer, kResTypeStrList, 2002, StringList(texts));
        OpenResources(writer);
    }
    // Flight passes of 17 ms (one short of a tick each) for at least the
    // given ticks, as the loop makes them: counted, then reported.
    static void Fly(uint32_t ticks)
    {
        const uint32_t start = TickCount();
        // A tick is a little under 17 ms, so every pass moves TickCount by at least one and Fly(1)
        // makes exactly one pass.
        while (TickCount() - start < ticks) {
            Platform_Sleep(17);
            CountFramePass();
            ReportFrameRate();
        }
    }
    // Passes until the message line shows something.
    static uint32_t FlyUntilReported()
    {
        ClearMessageLine();
        uint32_t passes = 0;
        // The limit of 1000 passes stops the loop if no report ever comes, and the caller's checks
        // then fail instead of hanging. Clearing the line beforehand keeps an old message from
        // ending the loop at once.
        for (; StatusMessageLine.text[0] == 0 && passes < 1000; ++passes) Fly(1);
        return passes;
    }
};

TEST_F(FrameRateTest, IsMeasuredFirstThenReportedInPassesPerSecond)
{
    ReportFrameRate();  // off: the report waits from now on
    FrameRateDisplay = true;
    const uint32_t on = TickCount();
    FlyUntilReported();
    const uint32_t waited = TickCount() - on;
    EXPECT_GT(waited, 120u);
    // A pass lasts slightly more than a tick and now and then moves the count by two, so the first
    // pass beyond 120 can land on 121 or 122.
    EXPECT_LE(waited, 122u) << "the first pass after 120 ticks";
    EXPECT_EQ(MessageLine(), "Measuring...");
    EXPECT_EQ(StatusMessageLine.remainingFrames, 100);

    const uint32_t start = TickCount();
    const uint32_t passes = FlyUntilReported();
    const uint32_t ticks = TickCount() - start;
    EXPECT_GT(ticks, 120u);
    // The figure is a whole-number division over the ticks that really passed, not over a nominal
    // 120. For example, 119 passes in 121 ticks give 7140 / 121, shown as 59 fps.
    EXPECT_EQ(MessageLine(), std::to_string(passes * 60 / ticks) + " fps");
    EXPECT_EQ(StatusMessageLine.remainingFrames, 999);

    FrameRateDisplay = false;
    ClearMessageLine();
    // 150 ticks is longer than the 120 between reports, so a report that ignored the switch would
    // have appeared by now.
    Fly(150);
    EXPECT_EQ(MessageLine(), "") << "nothing while the display is off";
}

// A pass that waited on a dialog starts the measure again: right after the
// last report or well into the next measure, the dialog's seconds are no
// frames not drawn.
TEST_F(FrameRateTest, TheTimeADialogStandsOpenIsNotMeasured)
{
    ReportFrameRate();
    FrameRateDisplay = true;
    FlyUntilReported();
    ASSERT_EQ(MessageLine(), "Measuring...");
    for (const uint32_t flownBefore : {1u, 60u}) {
        SCOPED_TRACE(flownBefore);
        Fly(flownBefore);
        ClearMessageLine();
        // The wait is far longer than the report interval. If it were measured, some 60 passes
        // flown before it would be spread over about 660 ticks and reported as roughly 5 fps.
        WaitTicks(600);  // the dialog, inside a pass
        CountFramePass();
        ReportFrameRate();
        EXPECT_EQ(MessageLine(), "") << "no figure across the dialog";
        // The new measure starts at the pass that noticed the gap, so passes and ticks counted
        // from here must give the game's own figure.
        const uint32_t start = TickCount();
        const uint32_t passes = FlyUntilReported();
        const uint32_t ticks = TickCount() - start;
        EXPECT_GT(ticks, 120u);
        EXPECT_EQ(MessageLine(), std::to_string(passes * 60 / ticks) + " fps");
    }
}

// The cursor over the player's target: a ship in the player's system whose
// hull covers the mouse (at 0,0 while there is no display), inside a window
// at the origin, so the system's cursor is hidden and the sprite stands for it.
class CursorSpriteTest : public LoopChoresTest {
protected:
    void SetUp() override
    {
        LoopChoresTest::SetUp();
        ShipObject& ship = Ships[1];
        ship.active = 1;
        ship.systemIndex = 0;
        ship.armour = 10.0f;
        ship.baseSprite = &hull_;
        // The hull reaches 10 pixels each way from the origin, so the mouse at 0,0 lies well
        // inside it.
        hull_.destRect = Rect{-10, -10, 10, 10};
        for (SpriteFrame& frame : frames_) frame.frameRect = Rect{0, 0, 16, 16};
        for (int i = 0; i < 3; ++i) framePointers_[i] = &frames_[i];
        AppActive = true;
        GameCursorHidden = 1;
        CursorSprite = &cursor_;
        window_.pixMap.bounds = Rect{0, 0, 480, 640};
        MainWindow = &window_;
    }
    void TearDown() override
    {
        // The globals point at members of this fixture and must be cleared before those members
        // are destroyed.
        MainWindow = nullptr;
        CursorSprite = nullptr;
        LoopChoresTest::TearDown();
    }
    // The cursor only borrows the fixture's pointer array. The array has three entries, so count
    // must not exceed 3.
    void GiveCursorFrames(int32_t count)
    {
        cursor_.frames = framePointers_;
        cursor_.frameCount = count;
        cursor_.frameCapacity = 3;
        SelectSpriteFrame(&cursor_, 0);
    }
    void Draw()
    {
        CursorBrightness = 32;
        DrawGameCursor();
    }
    GrafPort window_{};
    Sprite hull_{};
    Sprite cursor_{};
    SpriteFrame frames_[3]{};
    SpriteFrame* framePointers_[3] = {};
};

// The cursor has a frame count of 0 here. A step that wrapped with a remainder by that count would
// divide by zero, so the two draws with a wait between them must leave the index alone.
TEST_F(CursorSpriteTest, ACursorWithoutFramesIsShownWithoutStepping)
{
    Draw();
    WaitTicks(4);
    Draw();
    EXPECT_EQ(cursor_.frameIndex, 0);
    EXPECT_EQ(cursor_.visible, 1);
}

TEST_F(CursorSpriteTest, OverATargetTheFrameStepsAtMostEveryThirdTick)
{
    GiveCursorFrames(3);
    Draw();
    // The first draw may already have stepped, depending on when the last step was made, so the
    // test counts on from whatever frame it finds.
    int32_t frame = cursor_.frameIndex;
    // Four steps over three frames are enough to pass the wrap from the last frame to the first.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        // This sleeps 3 * 1000 / 60 + 1 = 51 ms, just over the 50 ms that three ticks last.
        WaitTicks(3);
        Draw();
        frame = (frame + 1) % 3;
        EXPECT_EQ(cursor_.frameIndex, frame);
        WaitTicks(1);
        Draw();
        EXPECT_EQ(cursor_.frameIndex, frame) << "within three ticks";
    }

    // Waiting out the step interval first means the time limit cannot hide or delay the return to
    // frame 0.
    WaitTicks(3);
    Ships[1].active = 0;
    Draw();
    EXPECT_EQ(cursor_.frameIndex, 0) << "away from a target the first frame shows";
    WaitTicks(3);
    Ships[1].active = 1;
    // The ship is active again and still under the mouse, and three ticks have passed. As a target
    // it would bring frame 1, so staying at 0 is down to its system alone.
    Ships[1].systemIndex = 4;
    Draw();
    EXPECT_EQ(cursor_.frameIndex, 0) << "a ship in another system is no target";
}

}  // namespace
