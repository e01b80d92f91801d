// The bridge between the main screen and the flight: entering the game shows
// a new pilot's introduction once, builds the flight screen, runs the flight
// and afterwards brings the main screen back unless the player quit.
// Game thread only.
#pragma once

#include <cstdint>

// The sound of each introduction picture.
constexpr int16_t kIntroPictureSound = 30003;

// Runs with a living pilot loaded; returns with FlightEnded set, the main
// screen shown again unless QuitConfirmed.
void EnterGame();
// The starting character's introduction of NewPilotIntro: each picture for its
// seconds (a click, Enter or Space ends one early; the leave key held at the
// start or pressed later skips the rest and the text), then the text.
void ShowIntro();
// The main screen composed, shown and faded in.
void ShowMainScreen();
