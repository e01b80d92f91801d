// The process-wide flags that start-up, the window's hooks, the main screen
// and the game loop share. Game thread only.
#pragma once

// A pilot has been opened or created.
extern bool PilotLoaded;
// Start-up has finished; until then the window ignores a close request.
extern bool GameReady;
// No flight is running: set before the main screen, cleared while the game
// loop runs.
extern bool FlightEnded;
// The screen is faded out.
extern bool ScreenFaded;
// The window is not the active one; the game only idles.
extern bool GameInBackground;
