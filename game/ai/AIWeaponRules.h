// The rules the AI's weapon choosers and its firing share: how far a weapon
// reaches, the class-match test, the end-turret arcs, the hold-back of the
// other weapons and the sound of a weapon heard at the player. Weapons are
// WeaponType indexes the caller has checked. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Whole-unit distances on each axis, never negative; squared in 64 bits, as
// a 32-bit square wraps for ships far apart.
struct AxisDistance {
    int64_t dx;
    int64_t dy;
};
AxisDistance AxisDistanceBetween(const ShipObject& a, const ShipObject& b);

// The ship's target is a ship in play in the ship's own system.
bool TargetInShipSystem(const ShipObject& ship);

// The beam length + 32 for a beam (guidance 0 or 3), else the range + 32.
int64_t WeaponReach(int16_t weapon);
// Within reach on both axes.
bool WithinReachOnAxes(const AxisDistance& d, int64_t reach);

// The weapon's stellar bit equals the target class's: only such weapons hurt
// the target (a class outside the table has the bit clear).
bool WeaponMatchesClass(int16_t weapon, int16_t targetSlot);

int16_t BearingTo(const ShipObject& from, const ShipObject& to);
// A front turret (7) covers 45 degrees either side of the heading, a rear one
// (8) the same about the opposite direction; other guidances have no arc.
bool InEndTurretArc(const ShipObject& ship, int16_t guidance, int16_t bearing);

// Every weapon but the one fired waits at least until 2 frames after reload.
void HoldBackOtherWeapons(ShipObject& ship, int16_t weapon, float reload);

// The sound from the ship, heard at the player; none for a sound outside the
// table or not loaded, nor while it plays already when it is not restarted.
void PlayWeaponSound(const ShipObject& ship, int16_t sound, uint16_t priority, bool notRestarted);
