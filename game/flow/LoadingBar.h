// The loading bar on the splash screen: it opens from its middle line, then
// fills as the ship classes' sprites load, one step per class out of every
// shïp resource of the open files. Its rectangle is the cölr record's, moved
// by the window's centre; colour 10 frames it, colour 8 fills the done part
// and colour 9 frames that.
//
// Game thread only; nothing is drawn before the window and the flight buffer
// exist (DisposeLoadingBar, FlowHooks.h, ends it).
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

// Counts the classes, plays the opening and draws the empty bar.
void ShowLoadingBar();
// Adds amount (1.0 a loaded class) to the progress and redraws the bar.
void AdvanceLoadingBar(double amount);

// Where the done part of the bar ends: the bar's inner left plus
// progress / total of its 198 inner pixels, truncated, at most the bar's right
// - 1. A total of 0 (no ship classes) or less leaves the bar empty.
int16_t LoadingBarDoneEdge(const Rect& bar, double progress, double total);
