// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// Frees the offscreen buffers of the screen buttons that exist.
void DisposeButtonArt();

// Composes the screen buttons' artwork and loads their labels.
void LoadButtonArt();
// The message line at the bottom of the flight screen, redrawn.
void RedrawStatusMessage(bool whole);