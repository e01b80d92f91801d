// Calls from the game data into parts of the game that are not built yet;
// their temporary bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// The screen utilities' note alert: shows the length-prefixed text and waits
// for OK.
void ShowNoteAlert(int16_t unused, const uint8_t* text);
