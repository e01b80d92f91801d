#include "game/ai/ShipAIDispatch.h"

#include <algorithm>

#include "game/ai/AIBehaviours.h"
#include "game/ai/AIGoalStep.h"
#include "game/ai/AIGoals.h"
#include "game/ai/Formations.h"
#include "game/ai/EscortAI.h"
#include "game/ai/TrafficChoosers.h"
#include "game/ai/WarshipChoosers.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

bool AsteroidSlotZeroRequest = false;

namespace {

// The last class slot holds drifting objects: they only coast until their
// countdown runs out.
constexpr int16_t kDriftingClass = kShipClassCount - 1;

// Third class flags: the ship mines asteroids or scoops cargo.
constexpr uint16_t kClassMinerFlags = 0x0001 | 0x0002;
// Government flag: its warships think as pirates.
constexpr uint16_t kGovtFlagPirate = 0x1000;

// A mission's special-ship code: the ship escorts the player, or the mission
// drives it.
constexpr int16_t kMissionShipEscorts = 1;
constexpr int16_t kMissionShipDriven = 2;

// Leaders re-evaluate their escorts once in this many frames, spread by slot.
constexpr int16_t kEscortRoleFrames = 8;

// A Confused ship recovers with chance 1 in this per frame of step 1.0.
constexpr int16_t kConfusedOdds = 100;

constexpr float kCancelledJump = -1.0f;
// An escort that has run its jump this far goes on even when its leader fights.
constexpr float kHypPrCommitted = 1.0f;

bool IsMinerClass(int16_t shipClass)
{
    return ShipClassInTable(shipClass) && (ShipClasses[shipClass].flags3 & kClassMinerFlags) != 0;
}

// Returns whether the mission drives the ship's choices on this call.
bool FollowMissionLink(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (ship.missionSlot == -1) return false;
    if (!ActiveMissionInUse(ship.missionSlot)) {
        ship.missionSlot = -1;
        if (ship.leader >= 0) {
            if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
            ship.leader = -1;
            AIHyperOut(slot);
        }
        return false;
    }
    const int16_t code = ActiveMissions[ship.missionSlot].get(Mission::shipCode);
    if (code == kMissionShipEscorts && !IsShipDisabled(slot)) {
        ship.aiType = kAIEscort;
        ship.leader = 0;
        return false;
    }
    return code == kMissionShipDriven;
}

// A folding class opens once it is at rest folded; checkGoal adds the tests
// that keep a waiting ship, or one heading for a stellar, folded.
void StartClassAnimation(int16_t slot, bool checkGoal)
{
    ShipObject& ship = Ships[slot];
    if (checkGoal && (AIIsWaiting(slot) || ship.aiGoal == kGoalGoStel)) return;
    if (!ShipClassInTable(ship.shipClass) || ship.foldState != 0) return;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    if (ship.foldSet >= shipClass.baseSetsInUse - 1 || (shipClass.animFlags & kAnimFolding) == 0) return;
    if ((shipClass.animFlags & kAnimUnfoldAfterFiring) != 0 &&
        uint64_t{TickCount()} < uint64_t{ship.secondaryFireTick} + kUnfoldDelayTicks)
        return;
    ship.foldState = 1;
}

void StayOutOfJump(ShipObject& ship)
{
    ship.aiGoal = kGoalHiJack;
    ship.aiBehaviour = kBehaviourLoJack;
    ship.target = ship.navTarget = -1;
    ship.jumpTimer = kCancelledJump;
}

// An escort following its leader out stays when the player it follows is
// disabled, or when its leader turns to fight before the escort is committed.
void HandleJumpingOut(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    if (ship.aiGoal == kGoalHypPr) {
        const int16_t leader = ship.leader;
        if (leader == 0 && IsShipDisabled(0)) {
            StayOutOfJump(ship);
        } else if (leader > 0 && ShipSlotInTable(leader) && ship.jumpTimer <= kHypPrCommitted &&
                   !IsShipDisabled(leader) && Ships[leader].aiGoal == kGoalFightSh) {
            StayOutOfJump(ship);
        }
    }
    if (!ShipClassInTable(ship.shipClass)) return;
    const uint16_t anim = ShipClasses[ship.shipClass].animFlags;
    if (ship.foldSet > 0 && ship.foldState == 0 && (anim & kAnimFolding) != 0 && (anim & kAnimUnfoldAfterFiring) == 0)
        ship.foldState = -1;
}

// The thinning skips busy ships on all but one frame in AIThinningLevel;
// idle ships and delicate manoeuvres decide every frame.
bool ThinnedOut(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    switch (ship.aiBehaviour) {
        case kBehaviourBoard:
        case kBehaviourAfterBurn:
        case kBehaviourLoJack:
        case kBehaviourKillAst: return false;
        default: break;
    }
    switch (ship.aiGoal) {
        case kGoalHiJack:
        case kGoalJumpIn:
        case kGoalRefuel:
        case kGoalRepair:
        case kGoalDestStel: return false;
        default: break;
    }
    return !IsAIDecisionPass(slot);
}

// n = 100 / step truncated, held where RandomInt draws from a range (0 would
// reseed the generator).
bool RecoversFromConfusion()
{
    if (FrameStep <= 0.0) return RandomInt(kConfusedOdds) == 0;
    const int32_t n = std::clamp(TruncToInt32(kConfusedOdds / FrameStep), 1, 32767);
    return RandomInt(static_cast<int16_t>(n)) == 0;
}

void ChooseGoal(int16_t slot, bool missionDriven)
{
    const ShipObject& ship = Ships[slot];
    if (missionDriven) {
        AIThinkMissionShip(slot);
    } else if (ship.defendedStellar != -1) {
        AIThinkDefender(slot);
    } else if (IsMinerClass(ship.shipClass) && ship.leader < 0) {
        AIThinkMiner(slot);
    } else if (ship.aiType == kAITrader) {
        AIThinkTrader(slot);
    } else if (ship.aiType == kAIBraveTrader) {
        AIThinkBraveTrader(slot);
    } else if (ship.aiType == kAIWarship) {
        if (GovernmentHasFlag(ship.government, kGovtFlagPirate))
            AIThinkPirate(slot);
        else
            AIThinkWarship(slot);
    } else if (ship.aiType == kAIInterceptor) {
        AIThinkInterceptor(slot);
    } else if (ship.aiType >= kAIFighter) {
        AIThinkEscort(slot);
    }
}

void DecideNow(int16_t slot, bool missionDriven)
{
    ShipObject& ship = Ships[slot];
    if (IsShipDisabled(slot)) {
        ship.leader = ship.target = ship.navTarget = ship.defendedStellar = -1;
        ship.damageTally = 0;
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
        return;
    }
    if (ship.aiGoal == kGoalEmerge) return;
    if (!AIFormationLinkHolds(slot)) AIFindFormationLeader(slot);
    ChooseGoal(slot, missionDriven);
}

}  // namespace

void HandleShipAI(int16_t slot, bool force)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (ship.shipClass == kDriftingClass) {
        ship.thrust = GetAcceleration(slot);
        ship.speedLimit = GetTopSpeed(slot);
        ship.desiredHeading = static_cast<int16_t>(TruncToInt32(ship.heading));
        ship.waitTimer = static_cast<float>(ship.waitTimer - FrameStep);
        if (ship.waitTimer < 0.0f) ship.active = 0;
        return;
    }
    // A display-only pass draws the world as it stands.
    if (DisplayOnlyPass) return;
    const bool missionDriven = FollowMissionLink(slot);
    if (!AIIsWaiting(slot)) AIUpdateCloak(slot);
    if (ship.formationDirty != 0) ArrangeFormation(slot, false);
    if (ship.jumpTimer > 0.0f && IsShipDisabled(slot)) ship.jumpTimer = kCancelledJump;

    // Arrivals and departures make no decision: their goal is set.
    bool skip = false;
    if (ship.jumpTimer < kArrivingJumpTimer) {
        ship.aiGoal = kGoalJumpIn;
        ship.aiBehaviour = kBehaviourZoom;
        StartClassAnimation(slot, false);
    } else if (ship.aiBehaviour == kBehaviourHypJmp || ship.aiBehaviour == kBehaviourJmpPar) {
        HandleJumpingOut(slot);
    } else {
        if (ship.aiGoal == kGoalJumpIn) ship.aiGoal = kGoalHiJack;
        if (ship.hasEscorts != 0 && FrameCounterModulo(kEscortRoleFrames) == slot / kEscortRoleFrames)
            AIUpdateEscortRoles(slot);
        skip = !force && ThinnedOut(slot);
        if (ship.aiGoal == kGoalConfused) {
            if (RecoversFromConfusion())
                ship.aiGoal = kGoalHiJack;
            else
                skip = true;
        }
        if (!skip) DecideNow(slot, missionDriven);
        if (IsMinerClass(ship.shipClass) && ship.leader < 0) AsteroidSlotZeroRequest = true;
        StartClassAnimation(slot, true);
    }
    if (!skip) AIGoalStep(slot);
    AIBehaviourStep(slot);
}
