// What a ship can take and how it flies: from its class, and for the player's
// ship from the outfits owned, or for another ship from its person,
// government, size and AI type. The player's values are cached until
// ResetPlayerShipCaches. Game thread only; a slot or class outside the tables
// gives 0.
#pragma once

#include <cstdint>

// The player's cached values; a negative value is worked out again when next
// asked for.
struct PlayerShipCache {
    float maxShield;
    float shieldRecharge;
    float maxArmour;
    float armourRecharge;
    float maxFuel;
    float turnRate;
    float acceleration;
    float topSpeed;
    int16_t hasAfterburner;
    int16_t hasDensityScanner;
    int16_t hasRadar;
    int16_t cloakCoversFormation;
};
extern PlayerShipCache PlayerShip;

// Marks every cached value of the player's ship for recomputation, the
// player's ship's own jamming and fuel regeneration caches included. Runs
// whenever the player's outfits or ship class change.
void ResetPlayerShipCaches();
// A ship newly put in the slot has nothing cached: jamming and fuel
// regeneration are worked out again on first use.
void ResetShipAttributeCaches(int16_t slot);

float GetMaxShield(int16_t slot);
float GetShieldRecharge(int16_t slot);
float GetMaxArmor(int16_t slot);
// 0 while the ship is disabled.
float GetArmorRecharge(int16_t slot);
int32_t GetMaxFuel(int16_t slot);
// Degrees per frame step.
float GetTurnRate(int16_t slot);
float GetAcceleration(int16_t slot);
float GetTopSpeed(int16_t slot);

// Whether the ship's turn rate lets the weapon be aimed at it.
bool ShipCanAimWeapon(int16_t weapon, int16_t slot);
