// The player's figures the cloak and weapon rules keep between changes of
// what the player owns. UpdatePlayerAttributes drops them; each is worked out
// again when first asked for. Game thread only.
#pragma once

#include <cstdint>

struct WeaponRuleCacheState {
    int16_t targetsStealth;  // -1 not worked out, else 0 or 1
    int16_t seesCloaked;     // -1 not worked out, else 0 or 1
    bool chargeDecayKnown;
    float chargeDecay;
    bool chargeCapacityKnown;
    int32_t chargeCapacity;
};
extern WeaponRuleCacheState WeaponRuleCaches;

void ResetWeaponRuleCaches();
