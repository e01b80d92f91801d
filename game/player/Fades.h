// The fades around screen changes: the presented picture's brightness runs
// down to black or back up over 500 ms, in full screen and in a window alike.
// Game thread only.
#pragma once

#include <cstdint>

// The brightness moves from its last level to percent of full over ms
// milliseconds (at once for 0), the window's events pumped while it runs.
void FadeScreen(int16_t percent, int32_t ms);
// Fades to black, unless the screen is faded already or the game is in the
// background; ScreenFaded is set. The skip-fades preference keeps the
// brightness as it is.
void FadeOut();
// Brings a faded screen back and clears ScreenFaded; nothing when it is not
// faded.
void FadeIn();
