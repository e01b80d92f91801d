/*
 * Counts the player's fighters from two places: the ammunition of the bays and the ships out in
 * flight. A bay is a weapon whose ammunition type names a ship class, and an ammunition outfit
 * leads to its bay through its modifier values. The capacity check adds both places together,
 * while the count for an outfit takes the bay only when no usable fighter is flying.
 */
#include "game/player/Fighters.h"

#include <algorithm>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/ShipState.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kFighterBayGuidance = 99;
constexpr int16_t kAmmunitionEffect = 3;
constexpr int16_t kNeverSold = 32767;

bool IsBay(int w) { return Weapons[w].guidance == kFighterBayGuidance; }
bool Carried(int w) { return Ships[0].weapons[w].count > 0; }
// The ammunition type is the class index plus 128, so 130 means class 2.
int16_t BayClass(int w) { return static_cast<int16_t>(Weapons[w].ammoType - 128); }

bool SameSprites(int16_t a, int16_t b)
{
    // A bay can name a class outside the table; it then matches nothing.
    if (a < 0 || a >= kShipClassCount || b < 0 || b >= kShipClassCount) return false;
    return ShipClasses[a].spriteSourceClass == ShipClasses[b].spriteSourceClass;
}

int16_t FindPlayerBay(int16_t fighterClass)
{
    // All bays are tried for the exact class before any is accepted for its sprites, so a
    // lookalike earlier in the table cannot win over the true bay.
    for (int w = 0; w < kWeaponCount; ++w)
        if (Carried(w) && IsBay(w) && BayClass(w) == fighterClass) return static_cast<int16_t>(w);
    for (int w = 0; w < kWeaponCount; ++w)
        if (Carried(w) && IsBay(w) && SameSprites(BayClass(w), fighterClass)) return static_cast<int16_t>(w);
    return -1;
}

bool FeedsWeapon(const OutfitType& o, int16_t weapon)
{
    for (int k = 0; k < 4; ++k)
        if (o.modifierType[k] == kAmmunitionEffect && o.modifierValue[k] == weapon) return true;
    return false;
}

int16_t LastAmmunitionFor(int16_t weapon)
{
    // Searching from the end makes the highest-numbered outfit win when several feed the weapon.
    for (int o = kOutfitCount - 1; o >= 0; --o)
        if (Outfits[o].techLevel != kNeverSold && FeedsWeapon(Outfits[o], weapon)) return static_cast<int16_t>(o);
    return -1;
}

// The player's fighters of the class out in flight that also pass the test.
template <typename Test>
int FightersInFlight(int16_t fighterClass, Test test)
{
    int n = 0;
    for (int16_t i = 0; i < kShipSlots; ++i) {
        const ShipObject& s = Ships[i];
        if (s.active == 0 || s.shipClass != fighterClass || s.leader != 0 || s.aiType != kAIFighter) continue;
        if (test(i)) ++n;
    }
    return n;
}

}  // namespace

bool CanCarryMoreFighters(int16_t fighterClass, int16_t outfit, int16_t bay)
{
    if (Ships == nullptr) return false;
    int32_t have = 0;
    if (outfit == -1 && bay == -1) {
        bay = FindPlayerBay(fighterClass);
        if (bay < 0) return false;
        outfit = LastAmmunitionFor(bay);
        if (outfit < 0) return false;
        have = Ships[0].weapons[bay].ammo;
    } else if (outfit < 0 || outfit >= kOutfitCount || bay < 0 || bay >= kWeaponCount) {
        // This also catches a call with just one of the two given, since the other is then -1.
        return false;
    } else {
        have = PlayerOutfitCounts[outfit];
    }
    const int16_t perLauncher = Weapons[bay].ammoPerLauncher;
    // With 4 per launcher and 2 bays the capacity is 8. A weapon without a per-launcher figure
    // uses the outfit's maximum instead.
    const int32_t capacity =
        perLauncher < 1 ? Outfits[outfit].maximum : int32_t{perLauncher} * Ships[0].weapons[bay].count;
    // Fighters belonging to a mission take no place. With a capacity of 8, 5 aboard and 3 in
    // flight make 8, so there is no room for another.
    have += FightersInFlight(fighterClass, [](int16_t i) { return Ships[i].missionSlot < 0; });
    return have < capacity;
}

int16_t CountFightersOfBay(int16_t outfit)
{
    if (Ships == nullptr || outfit < 0 || outfit >= kOutfitCount) return 0;
    int16_t fighterClass = -1;
    // The loop stops at the first modifier that feeds a bay; an outfit that feeds none counts as
    // 0.
    for (int k = 0; k < 4 && fighterClass < 0; ++k) {
        const int16_t w = Outfits[outfit].modifierValue[k];
        if (Outfits[outfit].modifierType[k] == kAmmunitionEffect && w >= 0 && w < kWeaponCount && IsBay(w))
            fighterClass = BayClass(w);
    }
    if (fighterClass < 0) return 0;
    // Disabled fighters are left out, so when all those in flight are disabled the answer comes
    // from the bay.
    if (const int n = FightersInFlight(fighterClass, [](int16_t i) { return !IsShipDisabled(i); }); n > 0)
        return static_cast<int16_t>(n);
    for (int w = 0; w < kWeaponCount; ++w)
        if (Carried(w) && IsBay(w) && BayClass(w) == fighterClass && Ships[0].weapons[w].ammo > 0)
            return Ships[0].weapons[w].ammo;
    return 0;
}
