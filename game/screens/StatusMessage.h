// The message line of the flight screen: what was last posted to it. The
// line keeps its text and the frames it stays for; drawing it comes with the
// flight screen's message line.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "toolbox/QuickDraw.h"

struct StatusMessageState {
    uint8_t text[256];  // length-prefixed
    int16_t frames;
};
extern StatusMessageState StatusMessageLine;

// Posts text to the message line for the given frames.
void ShowStatusMessage(const uint8_t* text, int16_t frames, int16_t font, int16_t size, RGBColor colour, bool italic,
                       bool backgroundOnly);
// The string of the game texts (STR# 2002) for the given frames, in the
// flight messages' font 0, size 12, white.
void ShowGameText(int16_t index, int16_t frames);
