// Who a shot may hit, and what a hit on a ship or an asteroid does. Shot,
// ship and asteroid arguments are table indexes; any outside their tables
// does nothing. Game thread only.
#pragma once

#include <cstdint>

// Whether the shot may hit the ship: not its owner's friends, not ships its
// kind of weapon passes by, and for a homing shot or a stellar's shot only
// its target.
bool ShotHitsShip(int16_t shot, int16_t slot);

// The shot ends on the ship: explosion, sparks, damage, charge, the escorts'
// cue when the ship starts dying, the blast on the ships around, and the
// sub-munitions when asked for.
void ApplyShotHit(int16_t shot, int16_t slot, bool withSubmunitions);

// The shot ends on the asteroid: it wears the asteroid down, breaks it or
// pushes it; a blast of the player's shot reaches the ships around.
void ShotHitsAsteroid(int16_t shot, int16_t asteroid);

// The weapon's explosion and hit sparks at the shot, as every hit shows them.
void ShowShotImpact(int16_t shot);
// The shot ends at once: no end effects on its next update.
void EndShotWithoutEffects(int16_t shot);
// The shot is past its weapon's launch frames, when it cannot hit yet. The
// shot's weapon must be in its table.
bool ShotPastLaunch(int16_t shot);
