/*
 * Runs the shutdown steps in a fixed order, reaching the sound layer only through stored function
 * pointers, so that a step nobody installed is skipped.
 */
#include "platform/ExitCleanup.h"

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"

#include "platform/Forbidden.h"

namespace {

ExitSoundSteps gSoundSteps;

void Run(void (*step)())
{
    if (step != nullptr) step();
}

}  // namespace

void SetExitSoundSteps(const ExitSoundSteps& steps) { gSoundSteps = steps; }

void ExitCleanupCallback()
{
    Run(gSoundSteps.resetMusicTrackName);
    EmptyExitStepA();
    EmptyExitStepB();
    Run(gSoundSteps.soundEffectsOff);
    Run(gSoundSteps.musicOff);
    // A width of 0 stands for a closed display. The blanking needs the display's size and its
    // locked back buffer, so closing comes last.
    if (gDisplay.width != 0) {
        LockBackBuffer();
        FillScreenRect(0, 0, gDisplay.width, gDisplay.height, 0);
        UseGDIPresentation();
        CloseDisplay();
    }
    StopSystemKeySuppression();
}
