/*
 * Searches for the ships and stellars the player can select, and applies a new choice.
 * IsEligibleTarget is the common filter for ships: cycling walks the slots in StepTargetCandidate,
 * while the nearest-ship searches pass a further condition to NearestOf. Slot 0 is the player's
 * own ship, so the ship searches start at 1. The nearest searches return -1 for no result, whereas
 * the cycle returns its starting slot. SetTargetBracket and ChooseNavStellar then update the
 * shared bracket sizes, and the latter also the panel flag and the approach state.
 */
#include "game/player/TargetSelection.h"

#include "game/ai/AIRelations.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Approach.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyTests.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/ships/Geometry.h"
#include "game/ships/TargetBrackets.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLeftControl = 29;
constexpr int16_t kRightControl = 107;

constexpr int16_t kFirstOtherSlot = 1;
constexpr int16_t kLastSlot = kShipSlots - 1;
constexpr uint16_t kStealthClass = 0x0004;  // the class's second flags word
constexpr uint32_t kLandable = 0x0001;

constexpr double kGateReachSquared = 250000.0;
constexpr float kBracketStart = 256.0f;
constexpr int16_t kNavModeStellar = 2;
constexpr int16_t kMissionEscortCode = 1;

bool IsStealthClass(int16_t shipClass)
{
    // The loaded test comes first because it guards the index into ShipClasses.
    return ShipClassLoaded(shipClass) && (ShipClasses[shipClass].flags2 & kStealthClass) != 0;
}

// A ship of a running mission whose special ships escort the player.
bool IsMissionEscort(int16_t slot)
{
    const int16_t m = Ships[slot].missionSlot;
    if (m < 0 || m >= kActiveMissionCount || ActiveMissions == nullptr || ActiveMissionStates == nullptr) return false;
    // The mission slot must be in use before its ship code counts for anything.
    return MissionSlotInUse(ActiveMissionStates[m]) && ActiveMissions[m].get(Mission::shipCode) == kMissionEscortCode;
}

// An escort of one of the player's escorts, flying for it rather than for a
// stellar or a mission.
bool IsEscortOfEscort(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    // Leader 0 is the player, so a direct escort does not belong here, and -1 is no leader at all.
    if (ship.missionSlot >= 0 || ship.leader == -1 || ship.leader == 0 || ship.defendedStellar != -1) return false;
    // Goes exactly one level deep: ship 7 led by ship 3 qualifies when ship 3 is led by 0, but a
    // ship led by 7 does not.
    return ShipSlotInTable(ship.leader) && Ships[ship.leader].leader == 0;
}

// The search shared by both directions: from the slot after (before) current.
int16_t StepTargetCandidate(int16_t current, int16_t systemIndex, int16_t direction)
{
    // Pumps first: the searches are also asked outside the handler's key pass.
    const bool ownSide = IsKeyDown(kLeftControl) || IsKeyDown(kRightControl);
    const bool seesCloaked = CanSeeCloaked(0);
    // From -1 the walk enters at slot 1 going up or at the last slot going down. From the last
    // slot going up, the first step is already out of range, the loop does not run and current is
    // returned.
    int16_t k =
        current == -1 ? (direction > 0 ? kFirstOtherSlot : kLastSlot) : static_cast<int16_t>(current + direction);
    for (; k >= kFirstOtherSlot && k <= kLastSlot; k = static_cast<int16_t>(k + direction)) {
        // Cloaked ships are let through here because the cloak test below makes an exception that
        // IsEligibleTarget does not know.
        if (!IsEligibleTarget(k, systemIndex, true)) continue;
        const bool side = OnPlayerTargetSide(k);
        if (side != ownSide) continue;
        // A cloaked ship of the player's own side can still be selected while Ctrl is held.
        if (IsShipCloaked(k) && !seesCloaked && !(side && ownSide)) continue;
        return k;
    }
    return current;
}

// Walks the slots upwards and replaces the best only on a strictly smaller distance, which is how
// the lower slot keeps a tie. Squared distances are enough for the comparison.
template <typename Accept>
int16_t NearestOf(Accept accept)
{
    if (Ships == nullptr) return -1;
    const int16_t here = GetCurrentSystem();
    int16_t nearest = -1;
    double best = 0.0;
    for (int16_t k = kFirstOtherSlot; k <= kLastSlot; ++k) {
        // Leaves out the player's direct escorts only; an escort's escort has another leader and
        // stays a candidate. The accept test comes last, so it sees only slots that
        // IsEligibleTarget has checked against the table.
        if (!IsEligibleTarget(k, here, false) || Ships[k].leader == 0 || !accept(k)) continue;
        const double d = DistanceSquared(PositionOf(Ships[0]), PositionOf(Ships[k]));
        // The first candidate is taken on the -1 test, so the starting value of best is not
        // compared.
        if (nearest == -1 || d < best) {
            nearest = k;
            best = d;
        }
    }
    return nearest;
}

// A ship also counts as attacking when its target is an active direct escort of the player and the
// AI confirms the attack on that target. The slot must already be known to be in the table.
bool AttacksPlayerSide(int16_t slot)
{
    if (AIIsAttackingPlayerSide(slot)) return true;
    const int16_t t = Ships[slot].target;
    return ShipSlotInTable(t) && Ships[t].active != 0 && Ships[t].leader == 0 && AIIsAttackingShip(slot, t);
}

bool InPlayerSystem(int16_t stellar)
{
    const StarSystem* here = PlayerSystemRecord();
    if (here == nullptr) return false;
    for (int16_t s : here->stellars)
        if (s == stellar) return true;
    return false;
}

}  // namespace

const StarSystem* PlayerSystemRecord()
{
    const int16_t here = GetCurrentSystem();
    return Systems != nullptr && here >= 0 && here < kSystemCount ? &SystemAt(here) : nullptr;
}

bool IsEligibleTarget(int16_t slot, int16_t systemIndex, bool cloakedToo)
{
    // Turns down slot 0, the player's own ship, and guards the index into Ships.
    if (slot < kFirstOtherSlot || !ShipSlotInTable(slot)) return false;
    const ShipObject& ship = Ships[slot];
    if (ship.active == 0 || IsShipDestroyed(slot) || ship.systemIndex != systemIndex || AIIsEmerging(slot))
        return false;
    if (!cloakedToo && IsShipCloaked(slot) && !CanSeeCloaked(0)) return false;
    return !IsStealthClass(ship.shipClass) || CanTargetStealthClass(0);
}

bool OnPlayerTargetSide(int16_t slot)
{
    if (!ShipSlotInTable(slot) || IsMissionEscort(slot)) return false;
    const int16_t leader = Ships[slot].leader;
    // An escort's escort is also left out when its leader belongs to an escorting mission, even if
    // it has no mission itself.
    return leader == 0 || (IsEscortOfEscort(slot) && !IsMissionEscort(leader));
}

int16_t NextTargetCandidate(int16_t current, int16_t systemIndex)
{
    return StepTargetCandidate(current, systemIndex, 1);
}

int16_t PrevTargetCandidate(int16_t current, int16_t systemIndex)
{
    return StepTargetCandidate(current, systemIndex, -1);
}

int16_t NearestTarget()
{
    return NearestOf([](int16_t) { return true; });
}

int16_t NearestHostileTarget()
{
    // Disabled ships are dropped before the attack test, so a helpless attacker does not hide a
    // more distant active one.
    return NearestOf([](int16_t k) { return !IsShipDisabled(k) && AttacksPlayerSide(k); });
}

int16_t FindNearestLandable(int16_t slot)
{
    if (!ShipSlotInTable(slot) || Stellars == nullptr || Systems == nullptr) return -1;
    const ShipObject& ship = Ships[slot];
    if (ship.systemIndex < 0 || ship.systemIndex >= kSystemCount) return -1;
    int16_t nearest = -1;
    double best = 0.0;
    for (int16_t s : SystemAt(ship.systemIndex).stellars) {
        if (s < 0 || s >= kStellarCount) continue;
        const Stellar& stellar = StellarAt(s);
        if (stellar.active == 0 || (stellar.flags & kLandable) == 0) continue;
        const double d =
            DistanceSquared(PositionOf(ship), FloatPoint{static_cast<float>(stellar.x), static_cast<float>(stellar.y)});
        // Both sides are squared: 250000 is 500 times 500. A gate 300 across and 400 down is
        // exactly 500 away and is already refused, while an ordinary stellar has no limit.
        if (IsGateOrWormhole(stellar) && d >= kGateReachSquared) continue;
        if (nearest == -1 || d < best) {
            nearest = s;
            best = d;
        }
    }
    return nearest;
}

void SetTargetBracket(int16_t slot)
{
    const Sprite* sprite = ShipSlotInTable(slot) ? Ships[slot].baseSprite : nullptr;
    Rect overlap{};
    // Only whether the sprite meets the view matters; the overlap itself is not used. An empty
    // slot or a missing world counts as out of view.
    const bool inView =
        sprite != nullptr && GameWorld != nullptr && SectRect(&sprite->destRect, &GameWorld->screenRect, &overlap);
    TargetBracketSize = inView ? kBracketStart : 0.0f;
}

void ChooseNavStellar(ShipObject& ship, int16_t stellar)
{
    // An empty slot, a bad index or a stellar of another system leaves the selection as it was,
    // without a sound.
    if (stellar < 0 || stellar >= kStellarCount || !InPlayerSystem(stellar)) return;
    PlayFlightSound(kClickSound, 1);
    // Returning here keeps a running approach: choosing the same stellar again does not reset
    // ApproachStellar or ApproachCount.
    if (ship.navMode == kNavModeStellar && ship.navTarget == stellar) return;
    NavBracketSize = kBracketStart;
    ship.navTarget = stellar;
    NavPanelDirty = true;
    ship.navMode = kNavModeStellar;
    // An approach belongs to the stellar chosen before, so a new choice cancels it.
    ApproachStellar = -1;
    ApproachCount = -1;
}
