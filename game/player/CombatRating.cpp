/*
 * Raises the player's KillScore for kills and tests it against a random threshold.
 */
#include "game/player/CombatRating.h"

#include "game/player/LegalStatus.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

void AddKills(int16_t points)
{
    if (KillScore > kMaxKillScore - 1) {
        KillScore = kMaxKillScore;
        return;
    }
    if (points <= 4) {
        ++KillScore;
        return;
    }
    // For example, 12 points add 2.
    KillScore = static_cast<int32_t>(points * 0.2 + KillScore);
}

// A score below 256 never passes.
bool RollCombatRating() { return KillScore >= RandomInt(1344) + 256; }
