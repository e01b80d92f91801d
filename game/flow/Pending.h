// Calls into game flow that is not built yet; their temporary bodies are in
// Pending.cpp.
#pragma once

#include <cstdint>

// The main screen fades in; entering the game runs the flight and brings the
// main screen back.
void ShowMainScreen();
void EnterGame();

