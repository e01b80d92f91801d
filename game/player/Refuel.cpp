/*
 * Trades credits for whole units of fuel, one for one, straight on the player's ship record, and
 * flags the fuel and cargo panels for redrawing.
 */
#include "game/player/Refuel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/Credits.h"
#include "game/player/OutfitEffects.h"
#include "game/player/StatusBar.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAutoRefuelEffect = 19;

}  // namespace

void RefuelOnLanding()
{
    if (!ShipHasEffect(0, kAutoRefuelEffect)) return;
    ShipObject& player = Ships[0];
    const int32_t max = GetMaxFuel(0);
    const float fuel = std::trunc(player.fuel);
    if (fuel >= static_cast<float>(max)) return;
    // Fractions are dropped before buying: 120.7 of 300 becomes 120 and needs 180, and with 50
    // credits the tank ends at 170.
    player.fuel = fuel;
    const int64_t need = static_cast<int64_t>(max) - static_cast<int64_t>(fuel);
    // A cash below 0 buys nothing rather than draining the tank.
    const int32_t bought = static_cast<int32_t>(std::min<int64_t>(need, std::max(player.credits, 0)));
    ChangePlayerCredits(-bought);
    player.fuel += static_cast<float>(bought);
    FuelPanelDirty = true;
    CargoPanelDirty = true;
}
