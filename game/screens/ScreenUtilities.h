// What the start-up, the main screen, the game loop and every screen share:
// the idle pass, the game going behind other applications and coming back,
// clearing the flight view, and the screens' globals. Game thread only.
#pragma once

#include <cstdint>

// Services the title music and the window's messages, then a pending full
// redraw or quit question, pass after pass until nothing is pending: at most
// maxPasses passes when above 0. A pass whose redraw cannot be done (the
// display's depth differs from the sprite world's) leaves it pending and,
// without a limit, ends the call. Each pass waits 30 ticks while the game is
// ready and in the background. Gives the number of passes run.
int16_t IdleScreen(int16_t maxPasses);

// The game window became active again, or another application's.
void ResumeGame(int16_t unused);
void SuspendGame(int16_t unused);

// The whole flight view painted in the current system's colour (black before
// a pilot is flying) and presented.
void RestoreGameScreen();

// At start-up: no screen has a dialog open, and the picture cache is empty
// with its buffer made.
void ResetScreenGlobals();

// A key's character lower-cased: only A to Z change, so the arrow and page
// keys' codes above 127 stay as they are.
uint8_t LowerCaseKey(uint8_t c);
