// The warship's target choice: persons and mission ships first, then allies
// in need, the player by the legal record, everyone for governments that
// attack all, enemies it can take on, and last whoever attacks its side.
#include <algorithm>
#include <array>

#include "game/ai/AIGoals.h"
#include "game/ai/AIRelations.h"
#include "game/ai/AIWeaponRules.h"
#include "game/ai/FleetStrength.h"
#include "game/ai/PlayerAsTarget.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/ships/Persons.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// A mission's special-ship code: the ship hunts the player, or escorts it.
constexpr int16_t kMissionShipHunts = 0;
constexpr int16_t kMissionShipEscorts = 1;
// No weapon touches the ships of the last class slot.
constexpr int16_t kUntargetableClass = kShipClassCount - 1;

int64_t DistanceSquaredBetween(int16_t a, int16_t b)
{
    const AxisDistance d = AxisDistanceBetween(Ships[a], Ships[b]);
    return d.dx * d.dx + d.dy * d.dy;
}

// The nearest of the ships first..63 that pass; the lowest slot on ties; -1
// none.
template <typename Passes>
int16_t NearestShip(int16_t slot, int16_t first, const Passes& passes)
{
    int16_t best = -1;
    int64_t bestDistance = 0;
    for (int16_t j = first; j < kShipSlots; ++j) {
        if (!passes(j)) continue;
        const int64_t d = DistanceSquaredBetween(slot, j);
        if (best < 0 || d < bestDistance) {
            best = j;
            bestDistance = d;
        }
    }
    return best;
}

void Aim(int16_t slot, int16_t target)
{
    if (target == 0)
        AIAttackPlayer(slot);
    else
        Ships[slot].target = target;
}

// The ships flagged during one choice, and the side strengths it asks.
class Candidates {
public:
    explicit Candidates(int16_t slot) : slot_(slot)
    {
        const int16_t g = Ships[slot].government;
        odds_ = GovernmentInTable(g) ? Governments[g].retreatOdds : 0.0;
    }
    bool Outmatched(int16_t j) { return strengths_.Of(j) > strengths_.Of(slot_) * odds_; }
    // A target was set: the strengths read before may have changed.
    void TargetChanged() { strengths_.Forget(); }
    void Flag(int16_t j) { flagged_[static_cast<size_t>(j)] = true; }
    void Unflag(int16_t j) { flagged_[static_cast<size_t>(j)] = false; }
    void DropOutmatched()
    {
        for (int16_t j = 0; j < kShipSlots; ++j)
            if (flagged_[static_cast<size_t>(j)] && Outmatched(j)) Unflag(j);
    }
    // A leader with escorts goes for the heaviest class among them.
    int16_t Nearest(bool heaviestOnly) const
    {
        int32_t heaviest = 0;
        bool any = false;
        for (int16_t j = 0; j < kShipSlots; ++j) {
            if (!flagged_[static_cast<size_t>(j)]) continue;
            heaviest = any ? std::max(heaviest, MassOf(j)) : MassOf(j);
            any = true;
        }
        return NearestShip(slot_, 0, [&](int16_t j) {
            return flagged_[static_cast<size_t>(j)] && (!heaviestOnly || MassOf(j) == heaviest);
        });
    }

private:
    static int32_t MassOf(int16_t j)
    {
        const int16_t c = Ships[j].shipClass;
        return ShipClassInTable(c) ? ShipClasses[c].mass : 0;
    }
    int16_t slot_;
    double odds_ = 0.0;
    std::array<bool, kShipSlots> flagged_{};
    SideStrengths strengths_;
};

// Returns whether the ship's person decided.
bool PersonChooses(int16_t slot)
{
    const int16_t p = Ships[slot].person;
    if (!PersonInTable(p)) return false;
    const bool grudge = (PersonAt(p).flags & kPersonHoldsGrudge) != 0 && PersonAt(p).grudge != 0;
    if (p != kDominationPerson && !(grudge && IsShipVisibleTo(0, slot))) return false;
    AIAttackPlayer(slot);
    return true;
}

// Returns whether the ship's mission decided.
bool MissionChooses(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (!ActiveMissionInUse(ship.missionSlot)) return false;
    const int16_t code = ActiveMissions[ship.missionSlot].get(Mission::shipCode);
    if (code == kMissionShipHunts) {
        if (!IsShipVisibleTo(0, slot)) return false;
        AIAttackPlayer(slot);
        return true;
    }
    if (code != kMissionShipEscorts) return false;
    if (ship.target == 0) ship.target = -1;
    if (ship.target < 0) AIAttackRandomAggressor(slot);
    if (ship.target < 0) {
        ship.aiGoal = kGoalProtect;
        ship.navTarget = 0;
    }
    return true;
}

// A ship of an allied government fights someone this ship can take on.
bool SupportsAlly(int16_t slot, Candidates& candidates)
{
    ShipObject& ship = Ships[slot];
    const int16_t g = ship.government;
    const bool sparesPlayerSide = GetGovtClassFlag(g, 0);
    for (int16_t j = 1; j < kShipSlots; ++j) {
        const ShipObject& ally = Ships[j];
        if (j == slot || ally.active == 0 || !GovtsAllied(ally.government, g)) continue;
        if (ally.aiGoal != kGoalDefRet && ally.aiGoal != kGoalFightSh) continue;
        const int16_t x = ally.target;
        if (!ShipSlotInUse(x) || x == slot) continue;
        if (sparesPlayerSide && (x == 0 || Ships[x].leader == 0)) continue;
        if (!IsShipVisibleTo(x, slot) || candidates.Outmatched(x)) continue;
        ship.target = x;
        ship.aiGoal = kGoalFightSh;
        return true;
    }
    return false;
}

// Everyone its government is not allied with, in its system, that it could
// take on.
void ChooseAmongAll(int16_t slot, Candidates& candidates)
{
    const ShipObject& ship = Ships[slot];
    const int16_t g = ship.government;
    for (int16_t j = 0; j < kShipSlots; ++j) {
        const ShipObject& other = Ships[j];
        if (other.shipClass == kUntargetableClass || IsShipDestroyed(j) || IsShipDisabled(j)) continue;
        if (!IsShipVisibleTo(j, slot)) continue;
        if (j == 0) {
            if (PlayerFairGameForAll(g)) candidates.Flag(0);
            continue;
        }
        if (j == slot || other.active == 0 || other.leader == slot || other.systemIndex != ship.systemIndex) continue;
        if (other.defendedStellar < 0 && !GovtsAllied(other.government, g) && AIAreEnemies(slot, j)) candidates.Flag(j);
    }
    candidates.DropOutmatched();
    const int16_t target = candidates.Nearest(false);
    if (target < 0) return;
    Aim(slot, target);
    candidates.TargetChanged();
}

void ChooseAmongEnemies(int16_t slot, Candidates& candidates, bool disabledToo)
{
    for (int16_t j = 1; j < kShipSlots; ++j) {
        if (j == slot || Ships[j].active == 0 || (!disabledToo && IsShipDisabled(j))) continue;
        if (AIAreEnemies(slot, j) && IsShipVisibleTo(j, slot)) candidates.Flag(j);
    }
    candidates.DropOutmatched();
    const int16_t target = candidates.Nearest(Ships[slot].hasEscorts != 0);
    if (target >= 0) Aim(slot, target);
}

}  // namespace

// A ship without government flags no one in the government steps (it has no
// flags, no tolerance, no odds, and is nobody's enemy): only those attacking
// its side can become its target.
void AIChooseTarget(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (ShipSlotInUse(ship.target) && (ship.aiGoal == kGoalDefRet || ship.aiGoal == kGoalFightSh)) return;
    if (PersonChooses(slot) || MissionChooses(slot)) return;
    if (AIWeaponState(slot) == kWeaponsNone) return;
    const bool usable = AIHasUsableWeapon(slot);
    Candidates candidates(slot);

    const int16_t g = ship.government;
    if (GovernmentInTable(g) && !GovernmentHasFlag(g, kGovtFlagAttacksAll)) {
        if (ship.aiType < kAIFighter && SupportsAlly(slot, candidates)) return;
        if (PlayerNoticedByRecord(slot)) candidates.Flag(0);
        // Drawn for whatever the record said.
        if (PlayerDrawnAsClassEnemy(slot)) candidates.Flag(0);
    }
    if (GovernmentHasFlag(g, kGovtFlagAttacksAll)) ChooseAmongAll(slot, candidates);
    if (GovernmentInTable(g) && (Governments[g].outfitFriendly != 0 || GetGovtClassFlag(g, 0))) candidates.Unflag(0);
    ChooseAmongEnemies(slot, candidates, usable);

    if (ship.target < 0) {
        ship.target = NearestShip(slot, 0, [slot](int16_t j) {
            return j != slot && Ships[j].active != 0 && IsShipVisibleTo(j, slot) && AIIsAttackingShipSide(slot, j);
        });
    }
    if (ship.aiType == kAIEscort && ship.target < 0) {
        const int16_t attacker = NearestShip(slot, 1, [slot](int16_t j) {
            const ShipObject& other = Ships[j];
            return j != slot && j != Ships[slot].leader && other.active != 0 &&
                   other.systemIndex == Ships[slot].systemIndex && AIIsAttackingShipSide(slot, j);
        });
        if (attacker >= 0) {
            ship.target = attacker;
            ship.aiGoal = kGoalFightSh;
        }
    }
}
