// The frame floor and the smoothed frame ratio that every per-frame rate of
// the game is scaled by.

#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/screens/ScreenUtilities.h"
#include "platform/PlatformCore.h"
#include "platform/Threads.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

double FrameStep = 1.0;
int16_t AIThinningLevel = 1;
int16_t FrameCounter = 0;

uint32_t LastIdleTick = 0;
uint32_t CursorFrameTick = 0;

namespace {

// A pass lasts more than this many whole milliseconds.
constexpr uint32_t kFrameFloorMs = 20;
// Shorter than this, the wait may give an idle pass to the window.
constexpr uint32_t kIdleBelowMs = 10;
// The floor sleeps in whole milliseconds until about this long before its
// end, which such a sleep may overshoot by a millisecond or two, then to the
// microsecond of its end.
constexpr uint32_t kFineSleepMs = 2;
// Ratios outside [kLowestRatio, kHighestRatio) are a stall or a clock jump,
// not a frame.
constexpr double kLowestRatio = 0.01;
constexpr double kHighestRatio = 10.0;
constexpr double kRatioPerMs = 0.03;

uint64_t gLastFrameMicroseconds = 0;
// Milliseconds of all frames since the timer started; 0 until the first.
uint32_t gSummedFrameMs = 0;

int16_t ThinningLevelFor(double step)
{
    if (step > 1.7) return 8;
    if (step > 1.3) return 4;
    if (step > 1.0) return 2;
    return 1;
}

uint32_t WholeMsSinceLastFrame(uint64_t now)
{
    return static_cast<uint32_t>(std::min<uint64_t>((now - gLastFrameMicroseconds) / 1000, UINT32_MAX));
}

bool MayIdleWhileWaiting()
{
    const ShipObject& player = Ships[0];
    return (player.jumpTimer <= 0.0f || player.active == 0) && Prefs.idleInShortFrames != 0;
}

}  // namespace

void WaitNextFrame()
{
    uint64_t now = 0;
    uint32_t elapsedMs = 0;
    for (;;) {
        now = Platform_Microseconds();
        elapsedMs = WholeMsSinceLastFrame(now);
        if (elapsedMs < kIdleBelowMs && MayIdleWhileWaiting()) {
            IdleScreen(1);
            LastIdleTick = TickCount();
        }
        if (elapsedMs > kFrameFloorMs) break;
        const uint32_t untilEnd = kFrameFloorMs + 1 - elapsedMs;
        if (untilEnd > kFineSleepMs) {
            Platform_ThreadSleep(untilEnd - kFineSleepMs);
            continue;
        }
        now = Platform_SleepUntilMicroseconds(gLastFrameMicroseconds + (kFrameFloorMs + 1) * 1000);
        elapsedMs = WholeMsSinceLastFrame(now);
        break;
    }
    const double ratio = gSummedFrameMs == 0 ? 1.0 : elapsedMs * kRatioPerMs;
    if (ratio >= kLowestRatio && ratio < kHighestRatio) FrameStep = (FrameStep * 3.0 + ratio) * 0.25;
    // Saturated: a sum that wrapped to 0 would read as "no frame yet".
    gSummedFrameMs = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{gSummedFrameMs} + elapsedMs, UINT32_MAX));
    gLastFrameMicroseconds = now;
    AIThinningLevel = ThinningLevelFor(FrameStep);
}

void StartFrameTimer()
{
    gLastFrameMicroseconds = Platform_Microseconds();
    gSummedFrameMs = 0;
    CursorFrameTick = 0;
}

void ResetFrameTiming()
{
    StartFrameTimer();
    FrameCounter = 0;
    FrameStep = 1.0;
}

int16_t FrameCounterModulo(int16_t divisor)
{
    if (divisor <= 0) return 0;
    const int remainder = FrameCounter % divisor;
    return static_cast<int16_t>(remainder < 0 ? remainder + divisor : remainder);
}

bool IsAIDecisionPass(int16_t slot)
{
    const int16_t level = std::max<int16_t>(AIThinningLevel, 1);
    return FrameCounterModulo(level) == slot % level;
}
