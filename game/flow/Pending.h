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
// The main screen's background, and its animation step.
void DrawMainBackground();
void DrawMainAnimations();
