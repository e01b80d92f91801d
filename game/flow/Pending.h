// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The game loop's frame timing starts afresh: last-frame time and frame
// counter 0, frame-step factor 1.
void ResetFrameTiming();

// The main screen fades in; entering the game runs the flight and brings the
// main screen back.
void ShowMainScreen();
void EnterGame();

// The game loop's five hold flags of the object handlers and the sound it
// plays next (-1 none).
constexpr int kHoldFlagCount = 5;
extern bool HoldFlags[kHoldFlagCount];
extern int16_t QueuedSoundID;

// Set only around single calls of the game loop: the flight keys read as up.
extern bool InputBlocked;
// The game loop runs at double speed; the faster spool-up sound goes with it.
extern bool DoubleSpeed;

// While set, the per-object handlers draw from the current state without
// advancing it.
extern bool DisplayOnlyPass;
