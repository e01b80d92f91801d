// The game's start-up sequence, the main screen and the clean-up after it.
#pragma once

#include <cstdint>

// The microsecond clock as it read right after the preferences were loaded;
// the game screens measure from it.
extern uint64_t StartUpMicroseconds;

// Returns once the game is cleaned up, or never when a fatal error ends it.
void RunGame();
// The start-up's log lines naming this build.
void LogEngineVersion();
