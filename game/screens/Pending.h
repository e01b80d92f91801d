// Calls into the game screens that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

// Every screen's current selection becomes none and its flags off.
void ClearScreenSelections();

// Frees the offscreen buffers of the screen buttons that exist.
void DisposeButtonArt();
// Frees the shared dialog text buffer when it exists.
void DisposeDialogTextBuffer();
