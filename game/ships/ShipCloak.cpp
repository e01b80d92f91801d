/*
 * Reads cloaks and cloak scanners out of the effects ForEachEffect reports for a ship, and decides
 * from them who sees whom. A cloak's value packs flag bits together with two four-bit drain rates.
 * Some queries accept a bit on any cloak, others look only at the first one visited. A leader's
 * cover counts in ShipHasCloak, while the flag and drain queries read the ship's own effects.
 */
#include "game/ships/ShipCloak.h"

#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/player/EffectWalk.h"
#include "game/player/Cloaking.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kCloakEffect = 17;
constexpr int16_t kScannerEffect = 30;
constexpr float kCloakSightRange = 200.0f;
// Bits of a cloak's value.
constexpr uint16_t kCloakShowsOnRadar = 0x0002;
constexpr uint16_t kCloakDropsShield = 0x0004;
constexpr uint16_t kCloakDropsOnHit = 0x0008;
constexpr uint16_t kCloakCoversFormation = 0x1000;

// The value of the ship's first cloak, -1 with an outfit of -1 when it has none.
int16_t FirstCloak(int16_t slot, int16_t* outfit = nullptr)
{
    int16_t found = -1;
    int16_t value = 0;
    ForEachEffect(slot, kCloakEffect, [&](int o, int16_t v, int16_t) {
        // The callback cannot end the walk, so this test keeps later cloaks from replacing the
        // first.
        if (found >= 0) return;
        found = static_cast<int16_t>(o);
        value = v;
    });
    if (outfit != nullptr) *outfit = found;
    return found >= 0 ? value : -1;
}

bool AnyCloakHas(int16_t slot, uint16_t bit)
{
    bool any = false;
    ForEachEffect(slot, kCloakEffect,
                  [&](int, int16_t value, int16_t) { any = any || (static_cast<uint16_t>(value) & bit) != 0; });
    return any;
}

bool FirstCloakHas(int16_t slot, uint16_t bit)
{
    if (!ShipSlotInTable(slot)) return false;
    int16_t outfit;
    const int16_t value = FirstCloak(slot, &outfit);
    // The outfit decides, not the value: a missing cloak's value of -1 would read as 0xFFFF, with
    // every flag set.
    return outfit >= 0 && (static_cast<uint16_t>(value) & bit) != 0;
}

int16_t FirstCloakNibble(int16_t slot, int shift)
{
    int16_t outfit;
    const int16_t value = FirstCloak(slot, &outfit);
    // With a value of 0x0350, shift 4 gives 5 and shift 8 gives 3.
    return outfit >= 0 ? static_cast<int16_t>((static_cast<uint16_t>(value) >> shift) & 0xF) : 0;
}

}  // namespace

bool ShipHasCloak(int16_t slot, int16_t* outfit)
{
    if (outfit != nullptr) *outfit = -1;
    if (!ShipSlotInTable(slot)) return false;
    const int16_t leader = Ships[slot].leader;
    // Returns before the ship's own effects are searched, so outfit stays -1 under a leader's
    // cover even if the ship has a cloak.
    if (slot != 0 && AIIsFlyingFormation(slot) && ShipSlotInTable(leader) && IsShipCloaked(leader) &&
        CloakCoversFormation(leader))
        return true;
    int16_t found;
    FirstCloak(slot, &found);
    if (outfit != nullptr) *outfit = found;
    return found >= 0;
}

bool CloakCoversFormation(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    if (slot != 0) return AnyCloakHas(slot, kCloakCoversFormation);
    // Negative means not worked out yet. It must be made negative again when the player's cloaks
    // change, or the old answer stays.
    if (PlayerShip.cloakCoversFormation < 0)
        PlayerShip.cloakCoversFormation = AnyCloakHas(0, kCloakCoversFormation) ? 1 : 0;
    return PlayerShip.cloakCoversFormation == 1;
}

bool CloakShowsOnRadar(int16_t slot) { return ShipSlotInTable(slot) && AnyCloakHas(slot, kCloakShowsOnRadar); }
bool CloakDropsShield(int16_t slot) { return FirstCloakHas(slot, kCloakDropsShield); }
bool CloakDropsOnHit(int16_t slot) { return FirstCloakHas(slot, kCloakDropsOnHit); }

int16_t GetCloakFuelDrain(int16_t slot) { return slot == 0 && ShipSlotInTable(slot) ? FirstCloakNibble(0, 4) : 0; }

int16_t GetCloakShieldDrainRate(int16_t slot) { return ShipSlotInTable(slot) ? FirstCloakNibble(slot, 8) : 0; }

bool ShipHasCloakScanner(int16_t slot, int16_t kind)
{
    if (!ShipSlotInTable(slot) || kind < 0 || kind > 1) return false;
    const uint16_t bit = kind == 0 ? 0x2 : 0x1;
    bool any = false;
    ForEachEffect(slot, kScannerEffect,
                  [&](int, int16_t value, int16_t) { any = any || (static_cast<uint16_t>(value) & bit) != 0; });
    return any;
}

bool IsShipVisibleTo(int16_t slot, int16_t viewer)
{
    if (!ShipSlotInTable(slot) || !ShipSlotInTable(viewer)) return false;
    if (AIIsEmerging(slot)) return false;
    if (!IsShipCloaked(slot)) return true;
    const ShipObject& seer = Ships[viewer];
    if (seer.leader == slot && ShipHasCloak(viewer)) return true;
    const ShipObject& seen = Ships[slot];
    // cloakSight[0] is filled by the ship display; until then it is -1 and counts as no sight. The
    // range is a square, so offsets of 200 on both axes still pass.
    return seer.cloakSight[0] == 1 && std::fabs(seer.x - seen.x) <= kCloakSightRange &&
           std::fabs(seer.y - seen.y) <= kCloakSightRange;
}
