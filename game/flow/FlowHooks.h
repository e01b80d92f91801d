// Hooks of the game flow that have nothing to do on this platform; the callers
// keep their places so that a platform that needs them has one.
#pragma once

// Before the main screen is first set up.
void MainScreenHook();
// When the start-up loading bar is done with.
void DisposeLoadingBar();
