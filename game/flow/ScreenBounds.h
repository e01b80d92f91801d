// The display mode the game runs in and the rectangles that follow from it.
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// The display device's rectangle and the main window's, both at 0,0 and of
// the display mode's size.
extern Rect DeviceRect;
extern Rect MainWindowRect;

struct DisplayModeChoice {
    int32_t width;
    int32_t height;
};

// The modes worth trying, best first: windowed on a desktop at most 1024
// pixels wide only 800 x 600 (a 1024 x 768 window would not fit), otherwise
// 1024 x 768 and then 800 x 600. Returns how many of the two entries it filled.
int DisplayModeChoices(bool windowed, int32_t desktopWidth, DisplayModeChoice choices[2]);

// Sets the first mode of DisplayModeChoices that works, full screen unless the
// preferences run the game windowed, and the device rectangle to its size.
// When none works the program ends with message 37.
void InitMonitor();
// The main window rectangle becomes the display mode's size.
void SetScreenBounds();

// The side of the square frame the navigation map panel draws into: a quarter
// of the window's width, at least 200 pixels.
int16_t MapPanelSide(int16_t windowWidth);
