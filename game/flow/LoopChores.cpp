// What the game loop does after a frame is drawn: the leave key, the pass
// counter, the queued sound, double speed and idle time; and the frame-rate
// report of the message line.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameLoop.h"
#include "game/flow/GameLoopState.h"
#include "game/player/DialogWrappers.h"
#include "game/player/KeyBindings.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/SoundPlay.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Geometry.h"
#include "platform/Events.h"
#include "platform/Text.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"
#include "toolbox/EventServices.h"
#include "toolbox/SoundResource.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

bool DoubleSpeed = false;
bool DisplayOnlyPass = false;
bool FrameRateDisplay = false;
bool HoldFlags[kHoldFlagCount] = {};
int16_t QueuedSoundID = -1;

namespace {

// InterfaceSounds: the hyperspace spool-up at normal and at double speed.
constexpr int kSpoolSound = 0;
constexpr int kFastSpoolSound = 1;
// The class that may never be left from flight.
constexpr int16_t kUnleavableClass = 767;
// A destroyed ship may leave once its death countdown has fallen this far.
constexpr float kLeaveAfterDeath = -250.0f;
constexpr int16_t kLastCounterValue = 1024;
constexpr int16_t kQueuedSoundPriority = 50;
constexpr int32_t kFullVolume = 256;
// Turning further than this from the heading word asks for double speed.
constexpr int16_t kTurnForDoubleSpeed = 10;

constexpr int16_t kGameTexts = 2002;
constexpr int16_t kMeasuringText = 282;
constexpr int16_t kFramesPerSecondText = 283;
constexpr uint32_t kReportEveryTicks = 120;
// A flight pass this long after the one before waited on something else (a
// dialog, a planet, the window in the background): a third of a second, the
// longest pass the frame pacing still takes for a frame.
constexpr uint32_t kLongestPassTicks = 20;
constexpr int16_t kMeasuringFrames = 100;
constexpr int16_t kRateFrames = 999;
constexpr int16_t kRateFont = 0;
constexpr int16_t kRateSize = 12;

constexpr uint8_t kGreeting[] = "\025Happy birthday Dorrin";
constexpr int16_t kGreetingFrames = 5;
constexpr int16_t kGreetingFont = 3;
constexpr int16_t kGreetingSize = 9;
constexpr RGBColor kGreetingGrey{0x4000, 0x4000, 0x4000};

constexpr uint32_t kIdleEveryTicks = 30;

SoundSample* gQueuedSample = nullptr;

uint32_t gRatePasses = 0;
uint32_t gRateTick = 0;
uint32_t gLastPassTick = 0;
bool gRateReported = false;

// A missing sound plays nowhere (a null sample would count every voice).
bool IsPlaying(const SoundSample* sound) { return sound != nullptr && Sound_CountPlaying(sound) > 0; }

bool MayLeaveFlight()
{
    const ShipObject& player = Ships[0];
    if (player.jumpTimer > 0.0f || player.shipClass == kUnleavableClass) return false;
    if (player.deathTimer > 0.0f || player.deathExplosions > 0) return false;
    return player.active != 0 || player.deathTimer < kLeaveAfterDeath;
}

void IdleAfterFrame()
{
    const ShipObject& player = Ships[0];
    if (player.jumpTimer > 0.0f && player.active != 0) {
        SystemTask();
        return;
    }
    const uint32_t now = TickCount();
    if (now - LastIdleTick <= kIdleEveryTicks) return;
    IdleScreen(1);
    LastIdleTick = now;
}

}  // namespace

void CheckLeaveKey()
{
    if (!IsKeyDown(GameKeys[kLeaveKeySlot])) {
        if (!LeaveKeyOnKeyboard()) LeaveKeyLatch() = false;
        return;
    }
    if (LeaveKeyLatch() || FlightEnded) return;
    LeaveKeyLatch() = true;
    if (MayLeaveFlight()) FlightEnded = true;
}

void AdvanceFrameCounter(const DateTimeRec& today)
{
    ++FrameCounter;
    if (FrameCounter <= kLastCounterValue) return;
    FrameCounter = 0;
    if (today.month == 6 && today.day == 30 && StatusMessageLine.remainingFrames <= 0) {
        ShowStatusMessage(kGreeting, kGreetingFrames, kGreetingFont, kGreetingSize, kGreetingGrey, false, false);
    }
}

void ServiceQueuedSound()
{
    if (QueuedSoundID != -1 && gQueuedSample == nullptr) {
        gQueuedSample = GetSoundResource(QueuedSoundID);
        if (gQueuedSample != nullptr) PlayGameSound(gQueuedSample, kQueuedSoundPriority, kFullVolume, kFullVolume);
        QueuedSoundID = -1;
    }
    if (gQueuedSample != nullptr && Sound_CountPlaying(gQueuedSample) == 0) {
        Sound_Dispose(gQueuedSample);
        gQueuedSample = nullptr;
    }
}

void UpdateDoubleSpeed()
{
    if (IsPlaying(InterfaceSounds[kFastSpoolSound])) {
        DoubleSpeed = true;
        return;
    }
    if (!CapsLockToggled()) {
        DoubleSpeed = false;
        DisplayOnlyPass = false;
        return;
    }
    const ShipObject& player = Ships[0];
    const auto heading = static_cast<int16_t>(TruncToInt32(player.heading));
    if (AngleDiff(heading, player.desiredHeading) > kTurnForDoubleSpeed) {
        DoubleSpeed = true;
    } else {
        DoubleSpeed = !IsPlaying(InterfaceSounds[kSpoolSound]);
    }
}

void RunPostDrawTasks(const DateTimeRec& today)
{
    CheckLeaveKey();
    if (DoubleSpeed) UpdateFrame(false);
    AdvanceFrameCounter(today);
    ServiceQueuedSound();
    std::fill(HoldFlags, HoldFlags + kHoldFlagCount, false);
    QueuedSoundID = -1;
    UpdateDoubleSpeed();
    DisplayOnlyPass = false;
    IdleAfterFrame();
}

void CountFramePass() { ++gRatePasses; }

void ResetFrameRateReport(uint32_t tick)
{
    gRatePasses = 0;
    gRateTick = tick;
    gLastPassTick = tick;
}

void ReportFrameRate()
{
    const uint32_t now = TickCount();
    const uint32_t sinceLastPass = now - gLastPassTick;
    gLastPassTick = now;
    if (!FrameRateDisplay) {
        gRateTick = now;
        gRateReported = false;
        return;
    }
    // The measure starts again after the wait: counted in, the seconds a
    // dialog stood open would pass for frames not drawn.
    if (sinceLastPass > kLongestPassTicks) {
        ResetFrameRateReport(now);
        return;
    }
    const uint32_t ticks = now - gRateTick;
    if (ticks <= kReportEveryTicks) return;
    uint8_t text[256];
    if (!gRateReported) {
        GetIndString(text, kGameTexts, kMeasuringText);
        ShowStatusMessage(text, kMeasuringFrames, kRateFont, kRateSize, White, false, false);
        gRateReported = true;
    } else {
        uint8_t unit[256];
        GetIndString(unit, kGameTexts, kFramesPerSecondText);
        char line[256];
        std::snprintf(line, sizeof line, "%u ", static_cast<unsigned>(uint64_t{gRatePasses} * 60 / ticks));
        const size_t numberLength = std::strlen(line);
        const size_t unitLength = std::min<size_t>(unit[0], 255 - numberLength);
        text[0] = static_cast<uint8_t>(numberLength + unitLength);
        std::memcpy(text + 1, line, numberLength);
        std::memcpy(text + 1 + numberLength, unit + 1, unitLength);
        ShowStatusMessage(text, kRateFrames, kRateFont, kRateSize, White, false, false);
    }
    gRateTick = now;
    gRatePasses = 0;
}
