// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The main screen fades in; entering the game runs the flight and brings the
// main screen back.
void ShowMainScreen();
void EnterGame();

// One simulation step of every object handler (fullFrame also runs the AI and
// the bookkeeping), and the sprites placed anew from the present state.
void UpdateFrame(bool fullFrame);
void RefreshDisplays();
