// How an AI ship uses its weapons: the choosers pick one weapon type as the
// ship's secondaryWeapon and raise fireSecondary; the ship's own update then
// fires it through AIFireSecondaryWeapon. Fighter bays launch directly.
// Game thread only.
#pragma once

#include <cstdint>

// Turrets, turreted beams and front or rear turrets in arc, after the ship's
// automatic weapons have had their turn.
void AISelectTurretWeapon(int16_t slot);
// The first homing weapon that can aim at the target and reaches it.
void AISelectMissile(int16_t slot);
// Guns and beams along the heading; allowHoming admits homing weapons too
// (tried when the ship carries no gun at all).
void AISelectGunWeapon(int16_t slot, bool allowHoming);
// What a miner fires at asteroid 0.
void AISelectAsteroidWeapon(int16_t slot);
// What a ship fires at the stellar it attacks (its navTarget).
void AISelectStellarWeapon(int16_t slot);
// Launches one fighter from the first ready bay at the target.
void AILaunchFighters(int16_t slot);
// Whether the weapon type (or, for -1, some weapon the class carries by
// default) reaches the target ship.
bool AIIsInWeaponRange(int16_t slot, int16_t target, int16_t weapon);
// A ship turning on its attacker: its burst timers restart.
void AIResetWeaponTimers(int16_t slot);
// The ship fires its selected secondary weapon.
void AIFireSecondaryWeapon(int16_t slot);
// The fighter goes back into its carrier's bay.
void RecoverFighter(int16_t slot);
