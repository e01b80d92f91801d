/*
 * Fades by stepping the screen brightness along the clock, not by a count of frames. The last
 * level is kept between calls, so a new fade starts where the previous one ended, while
 * ScreenFaded pairs each FadeOut with one FadeIn.
 */
#include "game/player/Fades.h"

#include "game/flow/GameFlags.h"
#include "game/flow/Preferences.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/PlatformCore.h"
#include "platform/Ticks.h"
#include "toolbox/Present.h"

#include "platform/Forbidden.h"

namespace {

constexpr int32_t kFullLevel = 65536;  // 16.16 fixed
constexpr int32_t kFadeMs = 500;
constexpr uint32_t kFadeStepMs = 10;

int32_t gFadeLevel = kFullLevel;

void ShowLevel(int32_t level)
{
    SetScreenBrightness(level >> 8);
    RepresentScreen();
}

}  // namespace

void FadeScreen(int16_t percent, int32_t ms)
{
    const int32_t target = percent * kFullLevel / 100;
    if (ms > 0) {
        const int32_t from = gFadeLevel;
        const uint32_t start = GetMilliseconds();
        for (;;) {
            PumpMessages();
            const uint32_t elapsed = GetMilliseconds() - start;
            if (elapsed >= static_cast<uint32_t>(ms)) break;
            // Halfway through a 500 ms fade from 65536 to 0 this gives 65536 - 65536 * 250 / 500 =
            // 32768. The 64-bit product keeps long fades from overflowing.
            ShowLevel(from + static_cast<int32_t>(static_cast<int64_t>(target - from) * elapsed / ms));
            Platform_Sleep(kFadeStepMs);
        }
    }
    // The loop ends without drawing its last step, so the exact target is set here.
    gFadeLevel = target;
    ShowLevel(target);
}

void FadeOut()
{
    if (ScreenFaded || GameInBackground) return;
    PresentScreen();
    if (Prefs.skipFades == 0) FadeScreen(0, kFadeMs);
    // Set even when the fade is skipped, or the matching FadeIn would return without presenting.
    ScreenFaded = true;
}

void FadeIn()
{
    if (!ScreenFaded) return;
    PresentScreen();
    if (Prefs.skipFades == 0) FadeScreen(100, kFadeMs);
    ScreenFaded = false;
}
