// A destroyed ship's last moments: it burns, throwing small explosions around
// its hull more often as its countdown runs down, then blows up in a final
// blast that shakes and damages the ships close by, and its slot is freed.
// Game thread only.
#pragma once

#include <cstdint>

// The ships' display runs this every frame for each destroyed ship in the
// player's system except pods. The countdown is lowered elsewhere; a slot
// outside the table or of a class outside it is left alone.
void HandleShipDestruction(int16_t slot);

// The final blast's reach (half the side of its square) and damage for a
// class of that mass; none below mass 100.
struct BlastWave {
    int16_t radius;
    int16_t damage;
};
BlastWave BlastWaveOf(int16_t mass);
