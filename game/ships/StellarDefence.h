// Armed stellars of the player's current system fire at the nearest hostile
// ship in range. Game thread only.
#pragma once

// Each armed, intact stellar reloads, or fires one shot at the nearest
// visible hostile ship within its weapon's range. Nothing while the frame
// only redraws.
void HandleStellarDefence();
