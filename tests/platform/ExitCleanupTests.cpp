/*
 * Installs three recording lambdas as the exit sound steps, calls the cleanup callback directly,
 * then compares the recorded text, once with every step set and once with none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Display.h"
#include "platform/ExitCleanup.h"

#include "platform/Forbidden.h"

namespace {

// Lives at namespace scope, so the lambdas can append to it without captures.
std::string Steps;

TEST(ExitCleanup, SoundStepsRunInOrderWithTheDisplayClosed)
{
    ExitSoundSteps steps;
    steps.resetMusicTrackName = [] { Steps += "reset "; };
    steps.soundEffectsOff = [] { Steps += "effects "; };
    steps.musicOff = [] { Steps += "music "; };
    SetExitSoundSteps(steps);
    ASSERT_EQ(gDisplay.width, 0);
    ExitCleanupCallback();
    EXPECT_EQ(Steps, "reset effects music ");
    EXPECT_EQ(gDisplay.width, 0);

    // Steps left unset are passed over.
    Steps.clear();
    SetExitSoundSteps({});
    ExitCleanupCallback();
    EXPECT_EQ(Steps, "");
}

}  // namespace
