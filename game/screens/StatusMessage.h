// The message line of the flight view: the one line in which the game tells
// the player what just happened. A post draws into the sprite world's
// backdrop, so that the text outlives the per-frame erasing, and the frame
// update's countdown wipes it when its frames have passed.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct StatusMessageState {
    uint8_t text[256];  // length-prefixed: the last post, kept for redraws
    // Full frames the text stays: above 0 visible; 0 or below nothing to
    // redraw; -1 once the countdown has wiped the line.
    int16_t remainingFrames;
};
extern StatusMessageState StatusMessageLine;

// A message (length-prefixed) waiting for the next pass in flight, or for
// take-off in place of the departure message; empty when none waits.
extern uint8_t PendingDepartureText[256];

// Posts text to the line for the given frames. With backgroundOnly the text
// goes into the backdrop only, for a caller that presents the whole picture
// itself.
void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t font, int16_t size, RGBColor colour, bool italic,
                       bool backgroundOnly);
// Draws the kept text again for the frames it has left, in the standard
// font, size and colour; nothing once its time is over.
void RedrawStatusMessage(bool backgroundOnly);
// The string of the game texts (STR# 2002) for the given frames, in the
// flight messages' font 0, size 12, white.
void ShowGameText(int16_t index, int16_t frames);
