/*
 * Turns the current system's interference into a yes or no with one random draw.
 */
#include "game/player/RadarInterference.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCertain = 100;

}  // namespace

void RollRadarInterference()
{
    const int16_t systemIndex = GetCurrentSystem();
    const int32_t interference =
        Systems != nullptr && systemIndex >= 0 && systemIndex < kSystemCount ? SystemAt(systemIndex).interference : 0;
    const int32_t chance = std::min<int32_t>(interference - GetInterferenceReduction(), kCertain);
    // Interference 40 less a reduction of 15 gives 25: draws of 1..25 out of 1..100 jam. A chance
    // of 0 never jams, 100 always does.
    StatusBar.radarJammed = std::max<int32_t>(chance, 0) >= RandomInt(kCertain) + 1;
}
