// Cloaking devices and cloak scanners, and who can see a cloaked ship. Game
// thread only; a slot outside the table has none of them.
#pragma once

#include <cstdint>

// Whether the ship carries a cloaking device; outfit (when given) receives
// the one found, -1 when the ship borrows its cloak from its leader.
// A ship flying in the formation of a cloaked leader whose cloak covers its
// escorts counts as cloaked too.
bool ShipHasCloak(int16_t slot, int16_t* outfit = nullptr);
// Some cloak of the ship covers its formation; the player's answer is cached.
bool CloakCoversFormation(int16_t slot);
// Some cloak of the ship leaves it on the radar.
bool CloakShowsOnRadar(int16_t slot);
// The ship's first cloak drops the shield to 0 while it is engaged.
bool CloakDropsShield(int16_t slot);
// The ship's first cloak fails when the ship is hit.
bool CloakDropsOnHit(int16_t slot);
// Fuel units per second the player's first cloak burns; 0 for other ships.
int16_t GetCloakFuelDrain(int16_t slot);
// Shield per second the ship's first cloak takes; 0 without a cloak.
int16_t GetCloakShieldDrainRate(int16_t slot);
// The ship carries a cloak scanner of the kind: 0 (bit 0x2) or 1 (bit 0x1).
bool ShipHasCloakScanner(int16_t slot, int16_t kind);
// Whether the viewer can see the ship: not while it comes out of a stellar;
// always while it is not cloaked; else only when the ship leads the viewer
// and the viewer has a cloak, or when the viewer sees cloaks close by and
// lies within 200 of it on both axes.
bool IsShipVisibleTo(int16_t slot, int16_t viewer);
