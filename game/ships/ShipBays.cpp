/*
 * Answers what a ship can launch from its bays by scanning its weapon entries in index order.
 * LaunchedClass turns a bay weapon into the class it launches, and the pod queries and the
 * ejection test all rest on the one search in GetPodBayWeapon. Nothing is cached, so the answers
 * follow the ammunition as it changes.
 */
#include "game/ships/ShipBays.h"

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/OutfitEffects.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kBayGuidance = 99;
constexpr uint16_t kPodClass = 0x8000;
constexpr int16_t kEjectEffect = 11;

bool ValidSlot(int16_t slot) { return ShipSlotInTable(slot) && Weapons != nullptr; }

// The class a bay weapon launches; -1 for another weapon or a class never
// loaded.
int16_t LaunchedClass(int w)
{
    if (Weapons[w].guidance != kBayGuidance) return -1;
    // A bay's ammoType is a class index raised by 128: 130 launches class 2.
    const int16_t launched = static_cast<int16_t>(Weapons[w].ammoType - 128);
    return ShipClassLoaded(launched) ? launched : -1;
}

}  // namespace

int16_t GetPodBayWeapon(int16_t slot)
{
    if (!ValidSlot(slot)) return -1;
    for (int w = 0; w < kWeaponCount; ++w) {
        if (Ships[slot].weapons[w].ammo <= 0) continue;
        const int16_t launched = LaunchedClass(w);
        if (launched >= 0 && (ShipClasses[launched].flags & kPodClass) != 0) return static_cast<int16_t>(w);
    }
    return -1;
}

bool ShipHasPodBay(int16_t slot) { return GetPodBayWeapon(slot) >= 0; }

int16_t GetPodBayClass(int16_t slot)
{
    const int16_t w = GetPodBayWeapon(slot);
    return w >= 0 ? LaunchedClass(w) : -1;
}

bool ShipHasClassBay(int16_t slot)
{
    if (!ValidSlot(slot)) return false;
    const ShipObject& ship = Ships[slot];
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount) return false;
    const int16_t bayClass = ShipClasses[ship.shipClass].bayShipClass;
    // Needed because LaunchedClass returns -1 for ordinary weapons: a negative bay class would
    // otherwise match a loaded gun.
    if (bayClass < 0) return false;
    for (int w = 0; w < kWeaponCount; ++w) {
        const ShipWeaponEntry& entry = ship.weapons[w];
        if (entry.count > 0 && entry.ammo > 0 && LaunchedClass(w) == bayClass) return true;
    }
    return false;
}

// The outfit counts for slot 0 alone.
bool ShipCanEject(int16_t slot) { return (slot == 0 && ShipHasEffect(0, kEjectEffect)) || ShipHasPodBay(slot); }
