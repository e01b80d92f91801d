// The preferences dialog (DLOG 4003): edits Prefs in place, opens the key
// dialog, and saves the file when closed with OK. Game thread only.
#pragma once

#include <cstdint>

// Set while the dialog is open when a change takes effect only at the next
// start: the windowed mode asked for differs from the running one, or, once
// start-up has finished, a ship-detail switch or the gamma has changed.
extern bool RestartNeeded;

// Runs the dialog until OK; nothing when it cannot be made.
void PrefsDialog();
// The dialog's drawing routine: the heading over item 19, and the restart
// notice in item 3 when one is due.
void DrawPrefsHeading();

// The texts of the volume and gamma items, length-prefixed: "???" for a word
// outside its range (a preferences file can hold any).
void VolumeText(int16_t volume, uint8_t* out);
void GammaText(int16_t gamma, uint8_t* out);
