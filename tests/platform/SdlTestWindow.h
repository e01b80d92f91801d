// Opens the game window once per test program on SDL's display-less driver.
#pragma once
#include "host/HostWindow.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

inline void OpenTestWindow()
{
    if (HostWindow_Exists()) return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    CreateGameWindow();
    ASSERT_TRUE(HostWindow_Exists()) << HostWindow_Error();
}

// Handles whatever the driver queued on its own (shown, exposed, focus) and
// empties the ring and the key map.
inline void DrainEvents()
{
    PumpMessages();
    InitEvents();
}
