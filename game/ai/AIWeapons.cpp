/*
 * Gives the AI weapon calls empty bodies: nothing is chosen, launched, fired or recovered, and the
 * range test answers false for any input.
 */
#include "game/ai/AIWeapons.h"

#include "platform/Forbidden.h"

void AISelectTurretWeapon(int16_t) {}
void AISelectMissile(int16_t) {}
void AISelectGunWeapon(int16_t, bool) {}
void AISelectAsteroidWeapon(int16_t) {}
void AISelectStellarWeapon(int16_t) {}
void AILaunchFighters(int16_t) {}
bool AIIsInWeaponRange(int16_t, int16_t, int16_t) { return false; }
void AIResetWeaponTimers(int16_t) {}
void AIFireSecondaryWeapon(int16_t) {}
void RecoverFighter(int16_t) {}
