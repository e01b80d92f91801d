// The state of the mouse cursor the game shows and hides. Game thread only.
#pragma once

#include <cstdint>

// 1 while the system's cursor is hidden (the in-flight cursor sprite is drawn
// only then), 0 while it is shown.
extern int16_t GameCursorHidden;

// Hide and show the system's mouse cursor and note which holds.
void HideGameCursor();
void ShowGameCursor();
