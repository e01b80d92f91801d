// UpdatePlayerAttributes and AddPlayerOutfit: what owning outfits, cargo and
// ranks make of the player.
#include <algorithm>
#include <bitset>
#include <iterator>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/Cargo.h"
#include "game/player/Exploration.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/ShipAttributes.h"
#include "game/player/WeaponRuleCaches.h"

#include "platform/Forbidden.h"

// Outcome of the latest AddPlayerOutfit call that got past its argument check: both flags are
// cleared there, then at most one is raised. A rejected call leaves the previous outcome standing.
bool MapBought = false;
bool CleanRecordBought = false;

namespace {

bool ListsClass(const Government& g, int16_t value)
{
    return std::find(std::begin(g.classes), std::end(g.classes), value) != std::end(g.classes);
}

// The government classes the owned outfits make friendly or cut off from
// reinforcements; the governments are marked from them in one pass, however
// many outfits name a class.
std::bitset<65536> FriendlyClasses;
// Indexed by the class number cast to uint16_t, so a negative class has a bit of its own too: -1
// lands on bit 65535. Setting and testing must use the same cast.
std::bitset<65536> BlockedClasses;

// Puts back to unset what the owned outfits and cargo are about to raise again. ApplyOutfitEffect
// only ever switches things on, so anything left out here would outlive the outfit that caused it.
void ClearCaches()
{
    PlayerAttributes.interferenceReduction = -32000;
    PlayerAttributes.afterburnerFuel = -1.0f;
    PlayerAttributes.specialMotion = -1;
    PlayerAttributes.ignoresGravity = -1;
    PlayerAttributes.ignoresDeadlyStellars = -1;
    PlayerAttributes.contrabandGoods = false;
    PlayerAttributes.contrabandOutfit = false;
    PlayerAttributes.reinforcementsBlocked = false;
    // bombTimer needs no reset: ApplyOutfitEffect zeroes it whenever it raises bombState.
    PlayerAttributes.bombState = 0;
    ShipObject& player = Ships[0];
    player.scoopEnabled = 0;
    std::fill(std::begin(player.cloakSight), std::end(player.cloakSight), -1);
    std::fill(std::begin(player.scannerFlags), std::end(player.scannerFlags), -1);
    ResetPlayerShipCaches();
    ResetWeaponRuleCaches();
    FriendlyClasses.reset();
    BlockedClasses.reset();
}

// Every government is marked afresh, so a sold outfit's hold on one ends
// with it; its rank privileges are cleared too, for the ranks to grant anew.
void MarkGovernmentsOfClasses()
{
    // Most players own no outfit that names a class, and then no government's
    // classes need looking up at all.
    const bool anyClassMarked = FriendlyClasses.any() || BlockedClasses.any();
    for (int g = 0; g < kGovernmentCount; ++g) {
        Government& govt = Governments[g];
        govt.outfitFriendly = 0;
        govt.reinforcementBlocked = 0;
        std::fill(std::begin(govt.rankPrivilege), std::end(govt.rankPrivilege), uint8_t{0});
        if (!anyClassMarked) continue;
        for (int16_t cls : govt.classes) {
            if (FriendlyClasses.test(static_cast<uint16_t>(cls))) govt.outfitFriendly = 1;
            if (BlockedClasses.test(static_cast<uint16_t>(cls))) govt.reinforcementBlocked = 1;
        }
    }
}

void ApplyOutfitEffect(int16_t type, int16_t value)
{
    switch (type) {
        case 47:
            PlayerAttributes.bombState = 1;
            PlayerAttributes.bombTimer = 0.0f;
            break;
        case 50:
            // State 1 wins whatever the order of the outfits: a 47 found earlier is kept here, and
            // a 47 found later overwrites the 2.
            if (PlayerAttributes.bombState != 1) PlayerAttributes.bombState = 2;
            PlayerAttributes.bombTimer = 0.0f;
            break;
        case 44:
            // For this effect -1 is no class: it raises the general flag and must not reach the
            // bitset, where it would mark bit 65535.
            if (value == -1) {
                PlayerAttributes.reinforcementsBlocked = true;
                break;
            }
            BlockedClasses.set(static_cast<uint16_t>(value));
            break;
        case 48: FriendlyClasses.set(static_cast<uint16_t>(value)); break;
        case 31: Ships[0].scoopEnabled = 1; break;
        default: break;
    }
}

// Cargo that no longer fits is cut down in proportion; nothing is ever held
// below 0.
void FitCargo(int32_t space, int32_t used)
{
    ShipObject& player = Ships[0];
    // Example: space 30 and used 40 give 0.75, so a hold of 10 tons becomes 7, the fraction being
    // dropped. Negative space counts as 0 and empties the holds, and used > 0 keeps the division
    // valid. Junk is not scaled, only raised to 0 below.
    if (space < used && used > 0) {
        const double ratio = std::max<int32_t>(space, 0) / static_cast<double>(used);
        for (int16_t& amount : player.cargo) amount = static_cast<int16_t>(amount * ratio);
        CargoPanelDirty = true;
    }
    for (int16_t& amount : player.cargo) {
        if (amount >= 0) continue;
        amount = 0;
        CargoPanelDirty = true;
    }
    for (int j = 0; j < kJunkCount; ++j) {
        if (JunkTypes[j].held >= 0) continue;
        JunkTypes[j].held = 0;
        CargoPanelDirty = true;
    }
}

// The privileges were cleared with the outfits' marks.
void GrantRankPrivileges()
{
    for (int r = 0; r < kRankCount; ++r) {
        const Rank& rank = Ranks[r];
        // Two independent bits: 0x100 grants privilege 0 and 0x200 grants privilege 1. A rank with
        // neither skips the walk over the governments.
        const bool grants = (rank.flags & 0x300) != 0;
        if (rank.defined == 0 || rank.active == 0 || rank.government < 0 || !grants) continue;
        for (int g = 0; g < kGovernmentCount; ++g) {
            if (!GovtsAllied(rank.government, static_cast<int16_t>(g))) continue;
            if ((rank.flags & 0x100) != 0) Governments[g].rankPrivilege[0] = 1;
            if ((rank.flags & 0x200) != 0) Governments[g].rankPrivilege[1] = 1;
        }
    }
}

bool SystemHasGovernmentClass(const StarSystem& star, int16_t govtClass)
{
    const int16_t g = star.government;
    return GovernmentInTable(g) && ListsClass(Governments[g], govtClass);
}

// The sign and size of the value choose the kind of map. Above 0 it is a jump radius around the
// current system; -1 takes unowned systems with a planet; -1000 and below names a government
// class. A value of 0, or from -2 to -999, explores nothing.
void ApplyMap(int16_t value)
{
    if (value > 0) {
        ExploreWithinJumps(GetCurrentSystem(), value, 2);
        return;
    }
    if (value != -1 && value > -1000) return;
    for (int s = 0; s < kSystemCount; ++s) {
        const StarSystem& star = SystemAt(s);
        if (star.active == 0) continue;
        const bool unclaimed = value == -1 && star.government == -1 && SystemHasPlanet(static_cast<int16_t>(s));
        // The class is stored as -1000 minus its number, so -1005 means class 5 and -1000 means
        // class 0.
        const bool ofClass = value <= -1000 && SystemHasGovernmentClass(star, static_cast<int16_t>(-1000 - value));
        if (unclaimed || ofClass) ExploreWithinJumps(static_cast<int16_t>(s), 0, 2);
    }
}

void ApplyPardon(int16_t government)
{
    for (int s = 0; s < kSystemCount; ++s) {
        // With -1 the record of every system is covered, inactive ones included; otherwise only
        // active systems owned by exactly this government. Negative records rise to 0 and good
        // ones are left alone.
        const bool covered = government == -1 || (SystemAt(s).active != 0 && SystemAt(s).government == government);
        if (covered && PlayerLegalRecord[s] < 0) PlayerLegalRecord[s] = 0;
    }
}

}  // namespace

// Gives the first matching slot only. A caller that must honour a type repeated within one outfit
// has to walk the four slots itself, as AddPlayerOutfit does for pardons.
int OutfitEffectSlot(const OutfitType& outfit, int16_t type)
{
    for (int k = 0; k < 4; ++k)
        if (outfit.modifierType[k] == type) return k;
    return -1;
}

int16_t FirstOutfitWithEffect(int16_t type, int16_t value)
{
    // Only the first modifier slot is compared, so an effect in slots 1 to 3 is not found, and
    // ownership plays no part. With no outfit table loaded the answer is -1.
    for (int16_t o = 0; o < kOutfitCount && Outfits != nullptr; ++o) {
        if (Outfits[o].modifierType[0] == type && Outfits[o].modifierValue[0] == value) return o;
    }
    return -1;
}

// Rebuilds everything from the owned counts rather than adjusting it, so it can be run again after
// any change. The order matters: clear, gather from outfits, mark governments, then fit the cargo
// and let the ranks grant.
void UpdatePlayerAttributes()
{
    if (Ships == nullptr) return;
    ClearCaches();
    for (int j = 0; j < kJunkCount; ++j)
        if (JunkTypes[j].held > 0 && JunkTypes[j].contraband != 0) PlayerAttributes.contrabandGoods = true;
    for (int o = 0; o < kOutfitCount; ++o) {
        if (PlayerOutfitCounts[o] <= 0) continue;
        if (Outfits[o].contraband != 0) PlayerAttributes.contrabandOutfit = true;
        for (int k = 0; k < 4; ++k) ApplyOutfitEffect(Outfits[o].modifierType[k], Outfits[o].modifierValue[k]);
    }
    // Needs the complete class sets, so it follows the whole outfit loop. It also wipes the rank
    // privileges, so GrantRankPrivileges has to come later.
    MarkGovernmentsOfClasses();
    // The loop above zeroed the timer if a bomb is aboard, so each refresh rolls a new delay.
    if (PlayerAttributes.bombState != 0 && PlayerAttributes.bombTimer <= 0.0f)
        PlayerAttributes.bombTimer = RandomInt(100);
    const int32_t space = GetFleetCargoSpace();
    const int32_t used = GetCargoUsed(0);
    // Overrides the scoop that an owned outfit has just switched on; a hold that is exactly full
    // counts as full. The figures are those from before FitCargo trims anything.
    if (space - used <= 0) Ships[0].scoopEnabled = 0;
    FitCargo(space, used);
    GrantRankPrivileges();
    SelfDestructTimer = -1.0f;
    PlayerAttributes.cachedFogLevel = GetSystemFogLevel();
}

// Maps, paint and pardons act at once and return before the count goes up, so they are never
// owned. The checks run in that order and the first match decides: an outfit with both a map and a
// pardon works as a map. UpdatePlayerAttributes is not called here, so a newly counted outfit
// shows in the attributes only after its next run.
void AddPlayerOutfit(int16_t outfit)
{
    if (outfit < 0 || outfit >= kOutfitCount || Systems == nullptr) return;
    MapBought = CleanRecordBought = false;
    const OutfitType& o = Outfits[outfit];
    if (const int map = OutfitEffectSlot(o, 16); map >= 0) {
        ApplyMap(o.modifierValue[map]);
        MapBought = true;
        return;
    }
    if (const int paint = OutfitEffectSlot(o, 43); paint >= 0) {
        // Five bits per colour channel, with the top bit ignored: 0x4210 gives 16, 16, 16.
        const uint16_t v = static_cast<uint16_t>(o.modifierValue[paint]);
        PlayerAttributes.shipColor[0] = static_cast<int16_t>((v >> 10) & 31);
        PlayerAttributes.shipColor[1] = static_cast<int16_t>((v >> 5) & 31);
        PlayerAttributes.shipColor[2] = static_cast<int16_t>(v & 31);
        return;
    }
    if (OutfitEffectSlot(o, 21) >= 0) {
        for (int k = 0; k < 4; ++k)
            if (o.modifierType[k] == 21) ApplyPardon(o.modifierValue[k]);
        CleanRecordBought = true;
        return;
    }
    ++PlayerOutfitCounts[outfit];
}
