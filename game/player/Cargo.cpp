/*
 * Works out how much the player's fleet can carry, how much it holds, and what is lost when a ship
 * leaves. The whole load is kept in the player's records: commodities in Ships[0].cargo, goods in
 * JunkTypes and mission cargo in ActiveMissions. Hired freighters therefore add only space, and
 * their own cargo arrays are filled when TransferCargoShare splits the load. Sums run in 32 bits
 * and are narrowed to int16_t on return.
 */
#include "game/player/Cargo.h"

#include <algorithm>

#include "game/data/AITypes.h"
#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCargoModifier = 2;
// Keeps the fleet total within int16_t, which GetFleetCargoSpace returns.
constexpr int32_t kFleetCargoCap = 32000;

int16_t ClassCargoSpace(int16_t shipClass)
{
    return shipClass >= 0 && shipClass < kShipClassCount ? ShipClasses[shipClass].cargoSpace : int16_t{0};
}

int32_t CommoditiesHeld(const ShipObject& ship)
{
    int32_t sum = 0;
    for (int16_t amount : ship.cargo) sum += amount;
    return sum;
}

// A running mission whose cargo the player carries (and, when asked, whose
// second cargo flag is set).
bool MissionCargoAboard(int m, bool secondFlag)
{
    const ActiveMission& mission = ActiveMissions[m];
    if (!MissionSlotInUse(ActiveMissionStates[m]) || mission.get(Mission::cargoAboard) == 0) return false;
    return !secondFlag || mission.get(Mission::secondCargoFlag) != 0;
}

// Negative quantities are skipped, so they cannot lower the load. The cargo type is not looked at
// here, unlike in MissionCargoHeld.
int32_t MissionCargoTons()
{
    int32_t sum = 0;
    for (int m = 0; m < kActiveMissionCount; ++m) {
        const int16_t quantity = ActiveMissions[m].get(Mission::cargoQuantity);
        if (MissionCargoAboard(m, false) && quantity >= 0) sum += quantity;
    }
    return sum;
}

// A mission with a quantity of 0 counts as cargo here although it adds nothing to the tons.
bool AnyMissionCargo(bool secondFlag)
{
    for (int16_t m = 0; m < kActiveMissionCount; ++m)
        if (MissionCargoHeld(m, secondFlag)) return true;
    return false;
}

bool AnyCommodity()
{
    for (int16_t amount : Ships[0].cargo)
        if (amount > 0) return true;
    return false;
}

bool AnyGood()
{
    for (int j = 0; j < kJunkCount; ++j)
        if (JunkTypes[j].held > 0) return true;
    return false;
}

int32_t GoodsHeld()
{
    int32_t sum = 0;
    for (int j = 0; j < kJunkCount; ++j) sum += JunkTypes[j].held;
    return sum;
}

}  // namespace

bool MissionCargoHeld(int16_t m, bool secondFlag)
{
    if (m < 0 || m >= kActiveMissionCount || !MissionCargoAboard(m, secondFlag)) return false;
    const ActiveMission& mission = ActiveMissions[m];
    return mission.get(Mission::cargoType) != -1 && mission.get(Mission::cargoQuantity) >= 0;
}

bool IsHiredFreighter(const ShipObject& ship)
{
    // Leader 0 is the player's slot, and a missionSlot of -1 means the ship belongs to no mission.
    if (ship.active == 0 || ship.leader != 0 || ship.aiType != kAIEscort || ship.missionSlot != -1) return false;
    const int16_t c = ship.shipClass;
    return c >= 0 && c < kShipClassCount && IsTraderAIType(ShipClasses[c].aiType);
}

int16_t CommodityPriceLevel(int16_t commodity, uint32_t flags)
{
    if (commodity < 0 || commodity >= kCommodityCount) return 0;
    // Each commodity has four bits, counted from the top: commodity 0 is shifted by 28, commodity
    // 1 by 24. The mask drops the group's highest bit. A group of 6 has bits 2 and 4 set and gives
    // 2, since the lower bit is tested first.
    const uint32_t group = (flags >> (28 - 4 * commodity)) & 0x7;
    if ((group & 0x1) != 0) return 1;
    if ((group & 0x2) != 0) return 2;
    if ((group & 0x4) != 0) return 4;
    return 0;
}

// An outfit may carry the cargo modifier in more than one of its four slots, and each one counts.
// Three outfits of value -5 take 15 off the class's space, so the result can be negative.
int16_t GetPlayerCargoSpace()
{
    int32_t space = ClassCargoSpace(Ships[0].shipClass);
    for (int o = 0; o < kOutfitCount; ++o) {
        const int16_t count = PlayerOutfitCounts[o];
        if (count <= 0) continue;
        for (int m = 0; m < 4; ++m)
            if (Outfits[o].modifierType[m] == kCargoModifier) space += Outfits[o].modifierValue[m] * count;
    }
    return static_cast<int16_t>(space);
}

int16_t GetFleetCargoSpace()
{
    int32_t space = GetPlayerCargoSpace();
    // Starts at 1 because the player's own hold is already in the sum.
    for (int16_t slot = 1; slot < kShipSlots; ++slot)
        if (IsHiredFreighter(Ships[slot]) && !IsShipDestroyed(slot)) space += ClassCargoSpace(Ships[slot].shipClass);
    return static_cast<int16_t>(std::min(space, kFleetCargoCap));
}

int16_t GetCargoUsed(int16_t slot)
{
    if (slot < 0 || slot >= kShipSlots) return 0;
    int32_t used = CommoditiesHeld(Ships[slot]);
    if (slot == 0) used += MissionCargoTons() + GoodsHeld();
    return static_cast<int16_t>(used);
}

// With freighters, two limits apply: mission cargo may use only the player's hold, and the whole
// load must fit the fleet. With own 100, fleet 300, mission cargo 80 and 50 of commodities, the
// limits are 20 and 170, so 20 is free. The result is negative when the hold is overfull.
int16_t GetFreeCargoSpace()
{
    const int32_t own = GetPlayerCargoSpace();
    const int32_t fleet = GetFleetCargoSpace();
    const int32_t used = GetCargoUsed(0);
    if (own >= fleet) return static_cast<int16_t>(own - used);
    return static_cast<int16_t>(std::min(own - MissionCargoTons(), fleet - used));
}

// The ship's share is its space divided by the fleet's space in the player's system. With 100 in
// the player's ship and 100 in one freighter, the fraction is 0.5; of 25 units the freighter takes
// 12 and 13 remain, as fractions are cut off. Mission cargo is not divided.
void TransferCargoShare(int16_t slot)
{
    if (slot < 0 || slot >= kShipSlots) return;
    const int32_t share = slot == 0 ? GetPlayerCargoSpace() : ClassCargoSpace(Ships[slot].shipClass);
    int32_t total = GetPlayerCargoSpace();
    for (int16_t s = 1; s < kShipSlots; ++s) {
        const ShipObject& ship = Ships[s];
        if (!IsHiredFreighter(ship) || ship.systemIndex != Ships[0].systemIndex) continue;
        // The departing ship counts even when destroyed; otherwise its share would be measured
        // against a total that leaves it out.
        if (s == slot || !IsShipDestroyed(s)) total += ClassCargoSpace(ship.shipClass);
    }
    // A hold made empty or negative by outfits must not create cargo: the
    // fraction stays within 0..1, and a ship with room takes it all.
    double f = 0.0;
    if (share > 0) f = total > 0 ? std::min(1.0, static_cast<double>(share) / total) : 1.0;

    ShipObject& player = Ships[0];
    for (int i = 0; i < kCommodityCount; ++i) {
        const int16_t lost = static_cast<int16_t>(player.cargo[i] * f);
        player.cargo[i] = lost >= player.cargo[i] ? int16_t{0} : static_cast<int16_t>(player.cargo[i] - lost);
        // Replaces whatever the ship's own cargo array held. For slot 0 the share is simply
        // removed.
        if (slot != 0) Ships[slot].cargo[i] = std::max<int16_t>(lost, 0);
    }
    // Goods have one count for the whole fleet, so the departing share is taken off and not
    // recorded on the ship.
    for (int j = 0; j < kJunkCount; ++j) {
        JunkType& good = JunkTypes[j];
        const int16_t lost = static_cast<int16_t>(good.held * f);
        good.held = lost > good.held ? int16_t{0} : static_cast<int16_t>(std::max(good.held - lost, 0));
    }
    CargoPanelDirty = true;
    UpdatePlayerAttributes();
}

bool PlayerHasCargo() { return AnyCommodity() || AnyMissionCargo(false) || AnyGood(); }

bool PlayerHasAnyCargo() { return AnyCommodity() || AnyGood() || AnyMissionCargo(true); }
