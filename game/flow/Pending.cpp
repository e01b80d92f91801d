// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/flow/Pending.h"

#include "platform/Forbidden.h"

// IdleTitleMusic, IdleScreen
void IdleTitleMusic(bool) {}
void IdleScreen(int16_t) {}

// DisposeLoadingBar, ExitMovies
void DisposeLoadingBar() {}
void ExitMovies() {}

// ForgetStatusBarInterface
void ForgetStatusBarInterface() {}


// RunStartUpBeforeLog, RunStartUpSteps, MainScreen, RunCleanUpSteps
void RunStartUpBeforeLog() {}
void RunStartUpSteps() {}
void MainScreen() {}
void RunCleanUpSteps() {}

// DrawIntoGameScreenFrame, GameWindowPortExists, DrawStatusBar,
// RedrawGameScreen, RedrawStatusMessage, PaintMainScreenPicture
void DrawIntoGameScreenFrame() {}
bool GameWindowPortExists() { return false; }
void DrawStatusBar(bool) {}
void RedrawGameScreen() {}
void RedrawStatusMessage(bool) {}
void PaintMainScreenPicture() {}

// SuspendGame, ResumeGame
void SuspendGame(int16_t) {}
void ResumeGame(int16_t) {}
