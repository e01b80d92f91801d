// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The game loop's frame timing starts afresh: last-frame time and frame
// counter 0, frame-step factor 1.
void ResetFrameTiming();

// The flight: one pass a frame until the flight ends or the player quits.
void GameLoop();
// One step of the simulation and the drawing of every object (fullFrame off:
// an extra step at double speed); the objects drawn from their state alone.
void UpdateFrame(bool fullFrame);
void RefreshDisplays();

// The game loop's five hold flags of the object handlers and the sound it
// plays next (-1 none).
constexpr int kHoldFlagCount = 5;
extern bool HoldFlags[kHoldFlagCount];
extern int16_t QueuedSoundID;

// Set only around single calls of the game loop: the flight keys read as up,
// and the object handlers draw from the state without advancing it.
extern bool InputBlocked;
extern bool DisplayOnlyPass;
// The game loop runs at double speed; the faster spool-up sound goes with it.
extern bool DoubleSpeed;

// The frame-rate report counts its passes from the tick given; the game
// cursor's fading counts from the mouse position and tick given.
void ResetFrameRateReport(uint32_t tick);
void ResetGameCursorMotion(int32_t h, int32_t v, uint32_t tick);
