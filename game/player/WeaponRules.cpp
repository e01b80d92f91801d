/*
 * Answers questions about weapons from the ship, shot and class tables and changes none of them.
 * CanFireWeapon is the gate: it weighs the weapon's flags, then reads the supply through
 * AmmunitionHeld or the fuel. GetMaxWeaponRange puts the weapons a ship carries through that gate
 * before it compares their reach, so its answer moves with ammunition, fuel and cloak.
 * AmmunitionHeld checks neither index, so a caller must have checked both.
 */
#include "game/player/WeaponRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Cloaking.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipBays.h"
#include "game/ships/ShotHits.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFuelFedAmmo = -1000;  // this and below: each shot burns fuel
constexpr int16_t kMaxRange = 32767;

bool ValidWeapon(int16_t weapon) { return Weapons != nullptr && weapon >= 0 && weapon < kWeaponCount; }

// Fuel one shot burns. In single precision, as the fuel it is compared
// with: 50 x 0.1 is then exactly 5.
float FuelPerShot(int16_t ammoType) { return static_cast<float>(std::abs(ammoType) - 1000) * 0.1f; }

bool IsAmmoWeapon(int16_t ammoType) { return ammoType >= 0 && ammoType < kWeaponCount; }

float WeaponReach(const WeaponType& w)
{
    switch (w.guidance) {
        case 0:
        case 3: return w.beamLength;
        case -1:
        case 4:
        case 7: return std::trunc(w.range);
        case 1: return w.range * 0.85f;
        case 6: return w.range * 0.5f;
        // Any other guidance has no reach, so a ship that carries only such weapons gets a range
        // of 0.
        default: return 0.0f;
    }
}

}  // namespace

bool CanFireWeapon(int16_t slot, int16_t weapon)
{
    if (!ShipSlotInTable(slot) || !ValidWeapon(weapon)) return false;
    const WeaponType& w = Weapons[weapon];
    const ShipObject& ship = Ships[slot];
    if (slot != 0 && (w.flags3 & kWeaponPlayerOnly) != 0) return false;
    if ((w.flags3 & kWeaponFiresCloaked) == 0 && IsShipCloaked(slot)) return false;
    if ((w.flags3 & kWeaponNeedsClassBay) != 0 && !ShipHasClassBay(slot)) return false;
    // Bays are named first because their fighters are counted whatever their ammunition type
    // holds.
    if (w.guidance == kFighterBay || IsAmmoWeapon(w.ammoType)) return AmmunitionHeld(slot, weapon) > 0;
    // Type -1050 burns (1050 - 1000) x 0.1 = 5 units, so a ship with exactly 5 may still fire.
    if (w.ammoType <= kFuelFedAmmo) return ship.fuel >= FuelPerShot(w.ammoType);
    return true;
}

int16_t AmmunitionHeld(int16_t slot, int16_t weapon)
{
    const WeaponType& w = Weapons[weapon];
    // A launcher at entry 10 with ammunition type 12 reads entry 12 for the player but entry 10
    // for another ship.
    const bool underAmmunition = slot == 0 && w.guidance != kFighterBay && IsAmmoWeapon(w.ammoType);
    return Ships[slot].weapons[underAmmunition ? w.ammoType : weapon].ammo;
}

bool WeaponOnlyDisables(int16_t weapon)
{
    return ValidWeapon(weapon) && (Weapons[weapon].flags3 & kWeaponOnlyDisables) != 0;
}

int16_t GetMaxWeaponRange(int16_t slot)
{
    if (!ShipSlotInTable(slot) || Weapons == nullptr) return 0;
    float longest = 0.0f;
    for (int16_t w = 0; w < kWeaponCount; ++w)
        if (Ships[slot].weapons[w].count > 0 && CanFireWeapon(slot, w))
            longest = std::max(longest, WeaponReach(Weapons[w]));
    // The cap comes before the narrowing: a reach of 40000 gives 32767 instead of wrapping to a
    // negative number.
    return static_cast<int16_t>(std::min(TruncToInt32(longest), int32_t{kMaxRange}));
}

int16_t ScaleWeaponValue(int16_t weapon, int16_t units)
{
    if (!ValidWeapon(weapon)) return 0;
    const WeaponType& w = Weapons[weapon];
    if ((w.flags & kWeaponSalvo) != 0) return w.burstCount;
    // The product keeps only its low 16 bits: 3 units of burst 4 give 12, but 300 of burst 300
    // give 90000 - 65536 = 24464.
    return static_cast<int16_t>(static_cast<uint16_t>(units * w.burstCount));
}

int16_t GetWeaponAmmoLeft(int16_t slot, int16_t weapon)
{
    if (!ShipSlotInTable(slot) || !ValidWeapon(weapon)) return 0;
    const WeaponType& w = Weapons[weapon];
    if ((w.flags & kWeaponSalvo) == 0) return 1;
    const ShipObject& ship = Ships[slot];
    const int16_t units = ship.weapons[weapon].count;
    if ((w.flags4 & kSalvoLimitedByAmmo) == 0) return units;
    if (w.guidance == kFighterBay) return std::min(units, ship.weapons[weapon].ammo);
    if (IsAmmoWeapon(w.ammoType)) return std::min(units, ship.weapons[w.ammoType].ammo);
    // Exactly -1000 is left out: its shot costs no fuel, and the division below would be by zero.
    if (w.ammoType < kFuelFedAmmo) {
        if (ship.fuel <= 0.0f) return 0;
        const float shots = std::trunc(ship.fuel / FuelPerShot(w.ammoType));
        // Twelve units of fuel at 5 a shot give trunc(2.4) = 2, so four launchers fire two.
        // Comparing before the cast keeps a huge quotient out of 16 bits.
        return shots < units ? static_cast<int16_t>(shots) : units;
    }
    return units;
}

bool InBlindSector(int16_t slot, int16_t bearing, int16_t weapon)
{
    if (!ShipSlotInTable(slot) || !ValidWeapon(weapon)) return false;
    const ShipObject& ship = Ships[slot];
    const int32_t heading = TruncToInt32(ship.heading) % 360;
    const int16_t diff = AngleDiff(static_cast<int16_t>(heading), bearing);
    // A difference of 45 is still front, 46 to 135 is side, and 136 onwards is rear.
    const uint16_t sector = diff <= 45 ? kBlindFront : diff > 135 ? kBlindRear : kBlindSide;
    const int16_t c = ship.shipClass;
    // A ship class outside the table adds no blind sectors; the weapon's own still count.
    const uint16_t classFlags = c >= 0 && c < kShipClassCount ? ShipClasses[c].flags : 0;
    return ((Weapons[weapon].flags | classFlags) & sector) != 0;
}

int16_t FindNearestShipHit(int16_t shot)
{
    if (Shots == nullptr || Ships == nullptr || shot < 0 || shot >= kShotCount) return -1;
    const ShotObject& s = Shots[shot];
    // Held in 64 bits because the square of a distance beyond 46340 no longer fits in 32.
    const int64_t sx = TruncToInt32(s.x);
    const int64_t sy = TruncToInt32(s.y);
    int16_t nearest = -1;
    int64_t best = 0;
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.systemIndex != Ships[0].systemIndex || !ShotHitsShip(shot, slot)) continue;
        const int64_t dx = TruncToInt32(ship.x) - sx;
        const int64_t dy = TruncToInt32(ship.y) - sy;
        const int64_t d = dx * dx + dy * dy;
        if (nearest < 0 || d < best) {
            nearest = slot;
            best = d;
        }
    }
    return nearest;
}

bool HasLauncherFor(int16_t ammunition)
{
    if (!ValidWeapon(ammunition) || Ships == nullptr) return false;
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        // The player can hold ammunition under an entry without owning a launcher there, so the
        // unit count decides, not the ammunition.
        if (Ships[0].weapons[w].count <= 0) continue;
        if (Weapons[w].guidance == kFighterBay) return Weapons[w].ammoType == Weapons[ammunition].ammoType;
        if (Weapons[w].ammoType == ammunition) return true;
    }
    return false;
}
