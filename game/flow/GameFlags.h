// The game's process-wide flags: bytes touched by the game thread only. The
// window's active flag is the platform's (AppActive, platform/GameWindow.h).
#pragma once

// Start-up has finished; until then the window ignores a close request.
extern bool GameReady;
// The user asked to quit: the main screen or IdleScreen asks the question.
extern bool QuitRequested;
// The player answered yes to the quit question.
extern bool QuitConfirmed;
// A full redraw of the current screen is due.
extern bool FullRedrawPending;
// A pilot is in memory.
extern bool PilotLoaded;
// The new-pilot sequence runs: all painting is skipped.
extern bool CreatingPilot;
// The spaceport is open.
extern bool PlayerLanded;
// The game is suspended behind other applications; it only idles.
extern bool GameInBackground;
// The display is faded to black.
extern bool ScreenFaded;
// No flight is running: set before the main screen, cleared while the game
// loop runs.
extern bool FlightEnded;
// While set the player's armour mends fifty times as fast and the player
// always has an afterburner.
extern bool DebugMode;
