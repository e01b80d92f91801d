/*
 * Keeps the player's cached weapon figures and marks them all not worked out.
 */
#include "game/player/WeaponRuleCaches.h"

#include "platform/Forbidden.h"

WeaponRuleCacheState WeaponRuleCaches = {-1, -1, false, 0.0f, false, 0};

void ResetWeaponRuleCaches() { WeaponRuleCaches = {-1, -1, false, 0.0f, false, 0}; }
