#include "game/ai/WarshipChoosers.h"

#include "platform/Forbidden.h"

void AIChooseTarget(int16_t) {}
int16_t AIFleetStrength(int16_t) { return 0; }
int16_t AIWeaponState(int16_t) { return kWeaponsNone; }
bool AIHasUsableWeapon(int16_t) { return false; }
