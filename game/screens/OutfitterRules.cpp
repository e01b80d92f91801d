// OutfitCanBuy: what the outfitter sells the player, one unit at a time.
#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/Parser.h"
#include "game/player/Approach.h"
#include "game/player/Cargo.h"
#include "game/player/Crons.h"
#include "game/player/Fighters.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/OutfitRules.h"
#include "game/screens/Outfitter.h"
#include "game/screens/Spaceport.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipEquipment.h"

#include "platform/Forbidden.h"

namespace {

// Decides whether one unit may be bought by a chain of tests that must all pass, stopping at the
// first that fails. OutfitCanBuy checks the outfit number and the player's ship before any helper
// uses them as indexes. The helpers then weigh the stellar, the ship's room, the outfit's effects
// and the government, and the last tests cover required bits, availability and cash.
// UpdateOutfitterFlags relies on the answer being false for a selection of -1.
constexpr int16_t kCargoSpaceEffect = 2;
constexpr int16_t kAmmunitionEffect = 3;
constexpr int16_t kMapEffect = 16;
constexpr int16_t kCleanRecordEffect = 21;
constexpr int16_t kFighterBayGuidance = 99;

// The stellar landed on decides, even when a control-bit expression has moved
// the player and left no navigation target; with no stellar the rule fails.
bool TechAllows(const OutfitType& o)
{
    // A tech level of -1 passes before the stellar is looked at, so it holds even with none.
    if (o.techLevel == -1) return true;
    const int16_t here = LandedStellarIndex();
    if (here < 0 || here >= kStellarCount) return false;
    const Stellar& s = StellarAt(here);
    // The ordinary level covers everything up to it, a special one only its exact match: level 3
    // with special 7 sells 0 to 3 and 7, but not 5.
    return s.techLevel >= o.techLevel ||
           std::find(std::begin(s.specialTech), std::end(s.specialTech), o.techLevel) != std::end(s.specialTech);
}

bool MassAllows(int16_t outfit)
{
    int16_t held = 0;
    int16_t most = 0;
    if (OutfitAtMaximum(outfit, &held, &most)) return false;
    const int32_t mass = GetOutfitMass(outfit, Ships[0].shipClass);
    // An outfit that weighs nothing or adds free mass fits even when the ship has none left.
    return mass <= 0 || mass <= GetFreeMass();
}

bool CargoSpaceAllows(int16_t value)
{
    if (value >= 0) return true;
    const int16_t c = Ships[0].shipClass;
    if (c < 0 || c >= kShipClassCount || ShipClasses[c].cargoToOutfits == 0) return false;
    // A negative value takes cargo space that must be empty now: -10 with 50 tons of space and 45
    // used leaves 5, too little, so it is refused.
    return GetPlayerCargoSpace() - GetCargoUsed(0) >= -int32_t{value};
}

// The first kind of effect found settles the answer and the later ones are not consulted.
// Ammunition counts only in the first slot; cargo space is looked for in all four, the last one
// found being used.
bool EffectsAllow(int16_t outfit)
{
    const OutfitType& o = Outfits[outfit];
    if (o.modifierType[0] == kAmmunitionEffect) {
        const int16_t w = o.modifierValue[0];
        if (w < 0 || w >= kWeaponCount || Weapons[w].guidance != kFighterBayGuidance) return true;
        // A fighter bay's ammoType is a ship class's record number, so the first record number is
        // taken off to get an index.
        return CanCarryMoreFighters(static_cast<int16_t>(Weapons[w].ammoType - kFirstRecordID), outfit, w);
    }
    int cargo = -1;
    for (int k = 0; k < 4; ++k) {
        if (o.modifierType[k] == kCargoSpaceEffect) cargo = k;
    }
    if (cargo >= 0) return CargoSpaceAllows(o.modifierValue[cargo]);
    // Refused once the matching flag is set, so a map or a clean record cannot be bought again
    // while it stands.
    if (OutfitEffectSlot(o, kMapEffect) >= 0) return !MapBought;
    if (OutfitEffectSlot(o, kCleanRecordEffect) >= 0) return !CleanRecordBought;
    return true;
}

// Rules of 128..383 sell only at the government's and its allies' stellars;
// 1128.. also at independent ones; 2128.. everywhere but there; 3128..
// nowhere there nor at independent ones.
bool GovernmentAllows(int16_t rule)
{
    const int16_t target = Ships[0].navTarget;
    // Without a valid target no government rule applies and the sale passes, unlike in TechAllows.
    if (!LandedAtStellar || target < 0 || target >= kStellarCount) return true;
    const int16_t g = StellarAt(target).government;
    // The thousands pick the kind and the rest the government: 1130 less 128 is 1002, so kind 1
    // and government 2. Numbers below the first record number get kind -1 and restrict nothing.
    const int16_t kind = rule < kFirstRecordID ? int16_t{-1} : static_cast<int16_t>((rule - kFirstRecordID) / 1000);
    const auto r = static_cast<int16_t>(rule - kFirstRecordID - 1000 * kind);
    if (kind < 0 || kind > 3 || r >= kGovernmentCount) return true;
    // An independent stellar has government -1, which must not reach the alliance lookup.
    const bool friendly = g == r || (g >= 0 && GovtsAllied(g, r));
    switch (kind) {
        case 0: return friendly;
        case 1: return friendly || g == -1;
        case 2: return !friendly;
        default: return !friendly && g != -1;
    }
}

}  // namespace

bool OutfitCanBuy(int16_t outfit)
{
    if (outfit < 0 || outfit >= kOutfitCount || !ShipSlotInTable(0)) return false;
    const OutfitType& o = Outfits[outfit];
    return TechAllows(o) && MassAllows(outfit) && EffectsAllow(outfit) && GovernmentAllows(o.govtRule) &&
           RequirementsMet(o.requireBits[0], o.requireBits[1]) && TestControlBits(o.availabilityTest) &&
           Ships[0].credits >= GetOutfitPrice(outfit, Ships[0].shipClass);
}
