// The main screen's picture and the pilot summary under its buttons.
// DrawMainBackground draws PICT 8000 into the main picture (the window-sized
// FlightBuffer) and fixes the main-screen origin; DrawMainScreen composes the
// screen from it in the sprite world's work frame.
//
// Game thread only.
#pragma once

#include <cstdint>

// Set when a long-text dialog was shown from the main screen: the next
// DrawMainScreen draws the picture afresh first.
extern bool MainTextDialogShown;
// Set while a new pilot's introduction runs: its pictures and its text stand
// on black, and nothing may bring the main screen back before the flight.
extern bool IntroRunning;

void DrawMainBackground();
// What lies behind the introduction: the main picture and the window painted
// black, and presented.
void BlackOutMainScreen();
// 0 compose in the work frame only (the caller presents); 1 compose and copy
// the whole window; 2 refresh only the animated strips.
void DrawMainScreen(int16_t mode);

// What the summary shows: nothing yet (no pilot while the third slide runs),
// the creating-pilot text, the no-pilot text, the lost-ship line, or the
// pilot's two columns.
enum class PilotSummary { kBlank, kCreatingPilot, kNoPilot, kShipLost, kPilot };
PilotSummary ChoosePilotSummary();

// The lost-ship line (length-prefixed strings, at most 255 characters): the
// pilot's name, a space and lostText; a pilot whose name begins with "Jebbit"
// gets a line of its own.
void ComposeShipLostLine(const uint8_t* pilotName, const uint8_t* lostText, uint8_t* line);
