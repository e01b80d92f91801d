// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The game loop's frame timing starts afresh: last-frame time and frame
// counter 0, frame-step factor 1.
void ResetFrameTiming();

// The main screen: its state before the first showing, and the screen
// itself, which returns when the player quits.
void ResetMainScreenState();
void MainScreen();
// Recomposes the main screen: 0 what changed, 1 all of it, 2 the animation.
void DrawMainScreen(int16_t what);

// Opens the pilot the player had open last, if there is one.
void OpenLastPilot();

// Set only around single calls of the game loop: the flight keys read as up.
extern bool InputBlocked;
// The game loop runs at double speed; the faster spool-up sound goes with it.
extern bool DoubleSpeed;
