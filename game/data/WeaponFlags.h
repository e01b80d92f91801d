// The bits of a weapon's four flag words (WeaponType flags .. flags4, in the
// order they stand in the resource) that the weapon rules test, and the turret
// arcs a ship class gives all its weapons in its own first flags word.
#pragma once

#include <cstdint>

// flags
constexpr uint16_t kWeaponThroughShields = 0x0020;     // all of its damage goes to armour
constexpr uint16_t kWeaponSoundNotRestarted = 0x0010;  // its sound is not started again while it plays
constexpr uint16_t kWeaponSalvo = 0x0040;              // all units fire as one salvo
constexpr uint16_t kBlastSparesOwner = 0x0100;         // its blast spares the player who fired it
// A beam touches only classes with kClassHitByStellarWeapons, and only those.
constexpr uint16_t kBeamHitsStellarClasses = 0x0400;
// The sectors where the weapon cannot fire; a class's first flags word uses
// the same bits for all its weapons.
constexpr uint16_t kBlindFront = 0x1000;
constexpr uint16_t kBlindSide = 0x2000;
constexpr uint16_t kBlindRear = 0x4000;

// flags2
constexpr uint16_t kWeaponMissesAsteroids = 0x0001;

// flags3
constexpr uint16_t kHomingHitsAnyShip = 0x0008;  // a homing shot that hits more than its target
constexpr uint16_t kWeaponNeedsClassBay = 0x0080;
constexpr uint16_t kWeaponPlayerOnly = 0x0100;
constexpr uint16_t kBeamLightsWeaponGlow = 0x0200;  // each beam frame lights the owner's weapon glow
// The same bit on an AI ship's weapon of any guidance: each firing lights it.
constexpr uint16_t kFiringLightsWeaponGlow = kBeamLightsWeaponGlow;
// Hits only classes with kClassHitByStellarWeapons, and stellars.
constexpr uint16_t kWeaponHitsStellars = 0x0400;
constexpr uint16_t kWeaponOnlyDisables = 0x1000;  // its hits never take armour below 1
constexpr uint16_t kBeamBelowShips = 0x2000;      // drawn after the stellars, under the ships
constexpr uint16_t kWeaponFiresCloaked = 0x4000;
// Ten times its damage to asteroids: a shot's shield damage, a beam's armour
// damage.
constexpr uint16_t kWeaponMinesAsteroids = 0x8000;

// A ship class's first flags word: only stellar-damaging weapons hit the
// class, and those hit no other.
constexpr uint16_t kClassHitByStellarWeapons = 0x0400;

// flags4
// A salvo is held to the supply, and its ammunition is paid once every burst
// count of firings rather than for each shot.
constexpr uint16_t kSalvoLimitedByAmmo = 0x0001;
constexpr uint16_t kFromNearestMount = 0x0010;  // shots leave from the mount nearest the target
// Firing keeps every other weapon of the ship from firing until 2 frames
// after this one's reload.
constexpr uint16_t kWeaponHoldsBackOthers = 0x0020;

// flags: the player fires it with the secondary key, not with the primaries;
// as an AI ship's secondary weapon it fires every frame while selected.
constexpr uint16_t kWeaponSecondary = 0x0002;
constexpr uint16_t kWeaponKeepsFiring = kWeaponSecondary;
// flags2: cannot fire while the ship's charge is full.
constexpr uint16_t kWeaponHeldAtFullCharge = 0x0020;
