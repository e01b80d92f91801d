// A real display activates the game window a moment after it opens, in the
// real time of the X server and the window manager, and activation drops the
// keys typed before it. On the test clock a script may be fed before that
// moment however late it comes in the game's time: its test waits for the
// activation first.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "tests/support/TestClock.h"

// Pumps the window's messages until the window is active; true at once on
// SDL's display-less driver, which never activates a window. The pumping
// reads the clock, but the test clock takes 64 reads for a millisecond: a
// wait of a few real milliseconds leaves the game's time where it was.
inline bool AwaitWindowActivation()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string(driver) == "dummy") return true;
    return WaitUntil([] {
        PumpMessages();
        return AppActive;
    });
}
