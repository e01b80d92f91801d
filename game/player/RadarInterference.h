// Radar interference: the current system's interference less what the
// player's outfits take away jams the radar on a share of the frames.
#pragma once

// Sets or clears StatusBar.radarJammed with one RandomInt(100) draw: jammed
// when the chance (at most 100) is at least the draw + 1. Once per frame.
void RollRadarInterference();
