// Whether a ship may fire a weapon, how many units a salvo holds, how far its
// weapons reach, the sectors a weapon cannot fire into, and which ship a shot
// hits first. Weapons are WeaponType indexes; a slot or weapon outside its
// table may fire nothing. Game thread only.
#pragma once

#include <cstdint>

// The player alone fires player-only weapons, a cloaked ship only weapons
// that fire cloaked, a bay weapon needs the ship's class bay; then the
// ammunition the weapon draws on, or the fuel of one shot for a weapon fed
// by fuel (ammunition type -1000 or below: (|type| - 1000) x 0.1 units).
bool CanFireWeapon(int16_t slot, int16_t weapon);
// The rounds the ship holds for a weapon (valid slot and weapon): a bay
// counts its fighters, the player keeps ammunition under the ammunition's own
// entry, an AI ship under the launcher's.
int16_t AmmunitionHeld(int16_t slot, int16_t weapon);
// The weapon's hits only disable: they never take armour below 1.
bool WeaponOnlyDisables(int16_t weapon);

// The longest reach among the weapons the ship carries and may fire now,
// 0..32767: the beam length of beams, the range of shots (less for guided
// and drifting shots).
int16_t GetMaxWeaponRange(int16_t slot);

// The shots of one burst: the burst count for a salvo weapon, else units
// times the burst count (16-bit).
int16_t ScaleWeaponValue(int16_t weapon, int16_t units);
// The units that fire at once: 1 unless the weapon fires as a salvo; a salvo
// is all the ship's units, or when limited by supply no more than the
// ammunition or the shots the fuel pays for.
int16_t GetWeaponAmmoLeft(int16_t slot, int16_t weapon);

// Whether the bearing (whole degrees) lies in a sector where the weapon
// cannot fire from the ship as it is headed: front within 45 degrees of the
// heading, rear beyond 135, sides between. The weapon's first flags word or
// the ship class's names the blind sectors.
bool InBlindSector(int16_t slot, int16_t bearing, int16_t weapon);

// Among the ships in the player's system that the shot may hit, the one
// nearest to it (whole-unit coordinates; the lowest slot on ties); -1 none.
int16_t FindNearestShipHit(int16_t shot);

// Whether the player carries a launcher for the ammunition weapon: the first
// bay the player carries decides by its ammunition type; a weapon before it
// that fires this ammunition says yes.
bool HasLauncherFor(int16_t ammunition);
