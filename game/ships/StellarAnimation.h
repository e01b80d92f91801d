// The stellars' frames, step by step: sequential, random or blinking frames
// with a longer hold on frame 0, and opening stellars whose first frames play
// forward while a ship comes near and back when none does.
// Game thread only.
#pragma once

#include <cstdint>

struct Stellar;

// Advances the animation of a stellar without the opening flag by one frame
// step of its timer, over count frames (count above 1).
void StepStellarFrames(Stellar& s, int16_t count);
// The same for an opening stellar, open or closed.
void StepOpeningStellar(Stellar& s, int16_t count, bool open);
// The first frame of an opening stellar's open loop.
int16_t StellarOpenFrame(const Stellar& s, int16_t count);

// Animates and places every bound stellar sprite; runs every frame.
void DrawStellars();
