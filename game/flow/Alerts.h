// Alerts of the game's screens.
#pragma once

#include <cstdint>

// The note alert: shows the length-prefixed text and waits for OK.
void ShowNoteAlert(int16_t unused, const uint8_t* text);
