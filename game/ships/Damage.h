// Hits on ships: the one place where shots, beams, blasts, collisions and
// hazards take shield and armour, with what follows from a ship becoming
// disabled or destroyed, and whether the victim turns on its attacker. Also
// the measure of the fire aimed at each ship that the AI weighs. Game thread
// only.
#pragma once

#include <cstdint>

struct FloatPoint;

// One hit on the victim's slot. impact (none: the ship is not pushed) is
// where the force comes from; a negative push pulls. attacker is a ship slot,
// -1 for none. counted: a ship's weapon, which may provoke; aimed: the
// attacker aimed at this ship; disableOnly: armour is never taken below 1;
// resetArmourOnDisabling: a ship disabled by this hit is left just above the
// threshold; throughShields: all of the damage goes to armour.
// provocationWeight feeds the victim's patience with the player's stray
// shots. A victim slot outside the table, of a class outside it, or not in
// use is left alone.
void ApplyDamage(int16_t victim, const FloatPoint* impact, int16_t push, int16_t armourDamage, int16_t shieldDamage,
                 int16_t attacker, bool counted, bool aimed, bool disableOnly, bool resetArmourOnDisabling,
                 bool throughShields, int16_t provocationWeight);

// The damage routine's message flag; the game loop clears it on entering and
// leaving flight.
extern bool DamageMessageShown;

// Once per full frame: each ship in use learns the damage of the live shots
// homing on it, half of each shot's armour and shield damage, truncated at
// every step and held at 32767.
void CountShotsAimedAt();

// The shots aimed at the ship already match its shield and armour with a
// margin of 5 %.
bool ShieldsOutmatched(int16_t slot);
