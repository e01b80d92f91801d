// Whether a ship that has just been hit turns on its attacker, and how it
// answers. Used by ApplyDamage alone. Game thread only.
#pragma once

#include <cstdint>

struct DamageHit {
    int16_t victim;
    int16_t attacker;  // -1 none
    int16_t armourDamage;
    int16_t shieldDamage;
    bool counted;
    bool aimed;
    int16_t provocationWeight;
};

// The rules in order; also lets the player's stray shots build up the
// victim's provocation. Draws RandomInt(4) only for a stray shot of the
// player on a ship whose government does not mind it.
bool ShipReactsToHit(const DamageHit& hit);

// The victim turns on the attacker: it may cloak, takes the attacker as its
// target when the attacker is the greater threat, and a shot from the player
// rallies the defenders.
void AnswerHit(const DamageHit& hit);
