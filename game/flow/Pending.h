// Calls into game flow and the screen utilities that are not built yet; their
// temporary bodies are in Pending.cpp.
#pragma once

#include <cstdint>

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


// RunGame's steps 1-2 (the state cleared, the reseed and the platform's
// start) and 4-35 (from the data files to the last pilot).
void RunStartUpBeforeLog();
void RunStartUpSteps();
// The main screen; returns when the player quits.
void MainScreen();
// Step 37 after its log line: the fade, the cursor, the event layer's exit
// steps, the clean-up and the string overrides' close.
void RunCleanUpSteps();

// What the window's paint hook draws: the sprite world's screen frame made
// the current port, whether the window's drawing port exists yet, the flight
// screen's parts, and the main screen's offscreen picture copied onto the
// window (black while there is none).
void DrawIntoGameScreenFrame();
bool GameWindowPortExists();
void DrawStatusBar(bool whole);
void RedrawGameScreen();
void RedrawStatusMessage(bool whole);
void PaintMainScreenPicture();
// The game goes behind other applications and comes back.
void SuspendGame(int16_t unused);
void ResumeGame(int16_t unused);
