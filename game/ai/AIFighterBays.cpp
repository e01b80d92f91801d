#include <algorithm>

#include "game/ai/AIWeaponRules.h"
#include "game/ai/AIWeapons.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/StatusBar.h"
#include "game/ships/Escorts.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kLaunchPriority = 5;
// A bay's ammunition type names the class of its fighters, offset by this.
constexpr int32_t kBayClassOffset = 128;

// The first bay the ship carries whose fighters are of that ammunition type.
int16_t CarriedBayFor(const ShipObject& ship, int32_t ammoType)
{
    for (int16_t w = 0; w < kWeaponCount; ++w)
        if (ship.weapons[w].count > 0 && Weapons[w].ammoType == ammoType && Weapons[w].guidance == kFighterBay)
            return w;
    return -1;
}

}  // namespace

void AILaunchFighters(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!TargetInShipSystem(ship)) return;
    int16_t bay = -1;
    for (int16_t w = 0; w < kWeaponCount && bay < 0; ++w) {
        const ShipWeaponEntry& entry = ship.weapons[w];
        if (entry.count > 0 && entry.ammo > 0 && Weapons[w].guidance == kFighterBay &&
            (Weapons[w].flags3 & kWeaponPlayerOnly) == 0)
            bay = w;
    }
    if (bay < 0 || ship.weapons[bay].reload > 0.0f) return;
    ship.secondaryWeapon = bay;
    if (!LaunchFighter(slot, bay, nullptr)) return;
    const WeaponType& weapon = Weapons[bay];
    PlayWeaponSound(ship, weapon.sound, kLaunchPriority, false);
    ShipWeaponEntry& entry = ship.weapons[bay];
    entry.reload = weapon.reloadTime / static_cast<float>(entry.count);
    entry.ammo = static_cast<int16_t>(entry.ammo - 1);
    if ((weapon.flags4 & kWeaponHoldsBackOthers) != 0) HoldBackOtherWeapons(ship, bay, entry.reload);
}

void RecoverFighter(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& fighter = Ships[slot];
    const int16_t carrierSlot = fighter.leader;
    // A fighter of a class the tables do not hold has no bay to go back to.
    if (!ShipSlotInTable(carrierSlot) || !ShipClassInTable(fighter.shipClass)) return;
    ShipObject& carrier = Ships[carrierSlot];
    int16_t bay = CarriedBayFor(carrier, int32_t{fighter.shipClass} + kBayClassOffset);
    if (bay < 0)
        bay = CarriedBayFor(carrier, int32_t{ShipClasses[fighter.shipClass].spriteSourceClass} + kBayClassOffset);
    if (bay < 0) return;
    ShipWeaponEntry& entry = carrier.weapons[bay];
    // An empty bay takes a full reload to ready the fighter again.
    if (entry.ammo == 0) entry.reload = std::max(entry.reload, Weapons[bay].reloadTime);
    entry.ammo = static_cast<int16_t>(entry.ammo + 1);
    if (carrierSlot == 0) WeaponPanelDirty = true;
    fighter.active = 0;
    fighter.leader = -1;
    fighter.aiType = kAINone;
}
