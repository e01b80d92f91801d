// The set language's moves: M places the player at the first stellar of the
// system (or makes it the stellar the landed player takes off from), N moves
// the player's system and leaves the ship where it is.
#include <algorithm>
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/missions/MissionRecords.h"
#include "game/missions/ParserInternal.h"
#include "game/missions/MissionShipGoals.h"
#include "game/player/Approach.h"
#include "game/player/Systems.h"
#include "game/ships/StellarSprites.h"

#include "platform/Forbidden.h"

namespace {

// A system no resource filled is no place to go: the move is out of range.
bool SystemLoaded(int32_t id)
{
    const auto index = static_cast<int16_t>(id - kFirstID);
    return IDInRange(id, kLastSystemID) && SystemInTable(index) && SystemAt(index).defined != 0;
}

void PlaceAtFirstStellar(ShipObject& player)
{
    const int16_t first = FirstStellarOfSystem(player.systemIndex);
    if (first == -1) return;
    if (LandedAtStellar) {
        player.navTarget = first;
        return;
    }
    player.x = StellarAt(first).x;
    player.y = StellarAt(first).y;
    player.vx = player.vy = 0.0f;
}

// The player's escorts follow, and whatever belonged to the old system goes.
void SettleAfterMove()
{
    const int16_t here = Ships[0].systemIndex;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && Ships[slot].leader == 0) Ships[slot].systemIndex = here;
    }
    if (LandedAtStellar) {
        EmptyOfferedMissionLists();
        return;
    }
    std::fill(HoldFlags, HoldFlags + kHoldFlagCount, true);
    Ships[0].target = -1;
    UpdateStellarStates();
    ResetMissionShipTimers();
}

}  // namespace

void MovePlayerToSystem(char operation, int32_t operand)
{
    ShipObject& player = Ships[0];
    const bool loaded = SystemLoaded(operand);
    if (operation == 'M' && !loaded) return;
    if (loaded) {
        player.systemIndex = static_cast<int16_t>(operand - kFirstID);
        player.navTarget = -1;
    }
    if (operation == 'M') {
        PlaceAtFirstStellar(player);
    } else if (loaded) {
        KeepPositionOnTakeOff = true;
    }
    SettleAfterMove();
}
