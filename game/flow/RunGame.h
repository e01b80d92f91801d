// The game's start-up sequence, the main screen and the clean-up after it.
#pragma once

// Returns once the game is cleaned up, or never when a fatal error ends it.
void RunGame();
// The start-up's log lines naming this build.
void LogEngineVersion();
