// Calls into game flow and the screen utilities that are not built yet; their
// temporary bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// Set when start-up has finished.
extern bool GameReady;
// Gives the title music its time; the flag is the music module's.
void IdleTitleMusic(bool flag);
// Services the title music, events and a pending redraw or quit question, at
// most maxPasses passes (0 or less: no limit).
void IdleScreen(int16_t maxPasses);

// Removes the start-up loading bar (nothing to remove on this platform).
void DisposeLoadingBar();
// Shuts the movie and music services down.
void ExitMovies();

// Makes the next status-bar load read its ïntf resource again.
void ForgetStatusBarInterface();
