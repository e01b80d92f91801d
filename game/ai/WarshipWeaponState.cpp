// What an armed AI ship has left to fight with: whether its ammunition has
// run out, and whether any weapon it carries can still hurt a ship.
#include "game/ai/WarshipChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/WeaponRules.h"

#include "platform/Forbidden.h"

namespace {

// Ammunition types -1000..-1 draw on nothing; below -1000 the weapon burns
// fuel; 0 and above it draws on an ammunition count.
constexpr int16_t kLastFreeAmmo = -1000;

bool Carries(const ShipObject& ship, int16_t w) { return Weapons != nullptr && ship.weapons[w].count > 0; }

bool NeedsNoAmmunition(int16_t ammoType) { return ammoType < 0 && ammoType >= kLastFreeAmmo; }

bool IsEmpty(int16_t slot, int16_t w)
{
    const int16_t ammoType = Weapons[w].ammoType;
    if (ammoType < kLastFreeAmmo) return Ships[slot].fuel < static_cast<float>(-ammoType - 1000);
    return AmmunitionHeld(slot, w) < 1;
}

bool HurtsShips(int16_t w)
{
    switch (Weapons[w].guidance) {
        case -1:
        case 0:
        case 3:
        case 4:
        case 6:
        case 7:
        case 8: return Weapons[w].armourDamage > 0 && !WeaponOnlyDisables(w);
        default: return false;
    }
}

}  // namespace

// A ship that carries only weapons without ammunition has none spent: 1 needs
// at least one ammunition weapon, all of them empty, else a class that
// depends on ammunition would run from every fight.
int16_t AIWeaponState(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return kWeaponsNone;
    const ShipObject& ship = Ships[slot];
    bool anyLoaded = false;
    bool anyAmmunitionWeapon = false;
    bool anyAmmunitionLeft = false;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        if (!Carries(ship, w)) continue;
        if (NeedsNoAmmunition(Weapons[w].ammoType)) {
            anyLoaded = true;
            continue;
        }
        anyAmmunitionWeapon = true;
        if (!IsEmpty(slot, w)) anyLoaded = anyAmmunitionLeft = true;
    }
    if (!anyLoaded) return kWeaponsNone;
    return anyAmmunitionWeapon && !anyAmmunitionLeft ? kWeaponsAmmunitionSpent : kWeaponsArmed;
}

bool AIHasUsableWeapon(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    for (int16_t w = 0; w < kWeaponCount; ++w)
        if (Carries(ship, w) && HurtsShips(w) && CanFireWeapon(slot, w)) return true;
    return false;
}
