// Who a shot may hit, and what a hit on a ship or an asteroid does. Shot,
// ship and asteroid arguments are table indexes; any outside their tables
// does nothing. Game thread only.
#pragma once

#include <cstdint>

struct WeaponType;

// Whether the shot may hit the ship: not its owner's friends, not ships its
// kind of weapon passes by, and for a homing shot or a stellar's shot only
// its target.
bool ShotHitsShip(int16_t shot, int16_t slot);

// A dude at peace with the player: the player's fleet never hits its ships,
// and its ships (or escorts of its ships without a dude of their own) never
// hit the player's side.
bool DudeRuleSpares(int16_t ownerSlot, int16_t slot);

// The shot ends on the ship: explosion, sparks, damage, charge, the escorts'
// cue when the ship starts dying, the blast on the ships around, and the
// sub-munitions when asked for.
void ApplyShotHit(int16_t shot, int16_t slot, bool withSubmunitions);

// The shot ends on the asteroid: it wears the asteroid down, breaks it or
// pushes it; a blast of the player's shot reaches the ships around.
void ShotHitsAsteroid(int16_t shot, int16_t asteroid);

// The weapon's explosion and hit sparks where it hits, their speed varied by
// sparkSpread percent.
void ShowWeaponImpact(const WeaponType& weapon, float x, float y, int16_t sparkSpread);
// The same at the shot, as every shot's hit shows them.
void ShowShotImpact(int16_t shot);
// The shot ends at once: no end effects on its next update.
void EndShotWithoutEffects(int16_t shot);
// The shot is past its weapon's launch frames, when it cannot hit yet. The
// shot's weapon must be in its table.
bool ShotPastLaunch(int16_t shot);
