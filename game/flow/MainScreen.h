// The main screen: the program's home between flights. Its loop dispatches
// the six buttons and their keys, polls the version check and leaves only when
// the player has confirmed quitting. Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// The main-screen actions, by button.
enum : int16_t {
    kActionNone = -1,
    kActionNewPilot = 0,
    kActionOpenPilot = 1,
    kActionQuit = 2,
    kActionEnterGame = 3,
    kActionPreferences = 4,
    kActionAbout = 5,
    kActionExtraText = 7,  // a key only: the extra text
};

// Once at start-up.
void ResetMainScreenState();

// The sprite world's background and work frames painted in the current
// system's colour, the screen frame current again.
void PaintWorldFrames();
// The description, its text tokens expanded for no mission, in the long-text
// dialog with its media.
void ShowLongText(int16_t descID);
// Runs until QuitConfirmed.
void MainScreen();
// 0 new pilot, 1 open pilot, 2 quit, 3 enter the game, 4 preferences, 5 and
// 6 about; anything else only redraws.
void DoMainScreenAction(int16_t action);
// The action of a typed character, or kActionNone.
int16_t MainScreenKeyAction(uint8_t character);
// Runs the action of a typed character after the click sounds.
void MainScreenKey(uint8_t character);
// Follows a press until the mouse button is released: the button released
// over (0..5), or -1.
int16_t TrackMainScreenButton(Point point);
// The about text.
void ShowAbout();
