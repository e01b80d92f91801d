// Presenting the finished frame to the screen. Game thread only.
#pragma once

#include <cstdint>

// While set, PresentScreen does nothing. Whoever sets it saves the previous
// value and restores it afterwards, so that a series of redraws appears at once.
extern bool PresentHold;

// Presents the display's frame and locks the drawing target again; when the
// target moved, the window port and the sprite world's screen frame follow it.
void PresentScreen();
