/*
 * Redraws each mission's offer roll, shifting RandomInt's 0..99 up to 1..100.
 */
#include "game/missions/MissionRolls.h"

#include "game/player/Util.h"
#include "platform/Forbidden.h"

int16_t MissionOfferRoll[kMissionCount];

void RollMissionOffers()
{
    for (int16_t& roll : MissionOfferRoll) roll = static_cast<int16_t>(RandomInt(100) + 1);
}
