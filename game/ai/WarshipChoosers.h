// Goal choosers of the armed AI types: warships, pirates and interceptors,
// and the target choice, side strength and weapon tests they share. Game
// thread only.
#pragma once

#include <cstdint>

void AIThinkWarship(int16_t slot);
void AIThinkPirate(int16_t slot);
void AIThinkInterceptor(int16_t slot);

// May set the ship's target, and for some ships its goal.
void AIChooseTarget(int16_t slot);
// The strength of the ship's side, held to 0..32767.
int16_t AIFleetStrength(int16_t slot);
// The nearest disabled ship worth boarding becomes the target.
void AIPickPlunderTarget(int16_t slot);

enum AIWeaponStateValue : int16_t {
    kWeaponsArmed = 0,
    kWeaponsAmmunitionSpent = 1,  // every ammunition weapon is empty
    kWeaponsNone = 2,             // nothing left to fire
};
int16_t AIWeaponState(int16_t slot);
// Whether the ship carries a weapon that can hurt a ship and may fire it.
bool AIHasUsableWeapon(int16_t slot);
