/*
 * Keeps the shared Ships table filled for the system the player is in. PopulateSystem clears the
 * table, readies the escorts that remain, then adds mission ships, initial traffic and the
 * system's persons; UpdateMissionShips adds further ships frame by frame. Slot 0 is the player,
 * and a leader of 0 marks a ship that follows the player. Cleared mission extras and stellar
 * defenders are credited back to where they came from, so clearing has to read their links before
 * wiping them.
 */
#include "game/ships/ArrivalDistance.h"
#include "game/ships/Fleets.h"
#include "game/ships/Population.h"

#include <algorithm>
#include <iterator>

#include "game/ai/AIGoals.h"
#include "game/ai/Formations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/Parser.h"
#include "game/player/Cargo.h"
#include "game/player/Governments.h"
#include "game/player/ShipPicks.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Arrivals.h"
#include "game/ships/Escorts.h"
#include "game/ships/Geometry.h"
#include "game/ships/MissionShips.h"
#include "game/ships/Persons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCreation.h"

#include "platform/Forbidden.h"

int16_t FreighterFleetCountdown = -1;

namespace {

constexpr int16_t kKeepFree = 8;
// Differs from -1, the mark of an empty link, so the two states can be told apart.
constexpr int16_t kNoStellarYet = -2;
// One chance in this many that a new ship is a person, then a fleet.
constexpr int16_t kPersonOdds = 7;
// Rolled only when the person roll fails, so of 49 draws about 7 give a person, 6 a fleet and 36 a
// ship of the system's dudes.
constexpr int16_t kFleetOdds = 7;
// The convoys that join the player's hired freighters, by their cargo space.
constexpr int16_t kSmallConvoyFleet = 254;
constexpr int16_t kLargeConvoyFleet = 255;
// Both limits are inclusive: a summed cargo space of 50 to 199 draws the small convoy, 200 or more
// the large one, and less than 50 none.
constexpr int32_t kSmallConvoySpace = 50;
constexpr int32_t kLargeConvoySpace = 200;

// A ship that follows the player is still freed if it belongs to a mission, defends a stellar or
// is disabled.
bool KeptOnClear(int16_t slot, bool clearAll)
{
    const ShipObject& ship = Ships[slot];
    return !clearAll && ship.aiType >= kAIFighter && ship.leader == 0 && ship.defendedStellar == -1 &&
           ship.missionSlot == -1 && !IsShipDisabled(slot);
}

// A cleared ship that was owed to a mission's extra group or to a stellar's
// defence comes back later.
void ReturnOwedShip(const ShipObject& ship)
{
    const int16_t mission = ship.missionExtraLink;
    // The mission is tried first, and a ship is credited to one side only. Each count is capped at
    // its full number: with a laterCount of 5, a remaining 4 becomes 5 and a remaining 5 stays 5.
    if (mission >= 0 && mission < kActiveMissionCount && MissionSlotInUse(ActiveMissionStates[mission])) {
        ActiveMission& m = ActiveMissions[mission];
        const int16_t remaining = m.get(Mission::laterRemaining);
        const int16_t total = m.get(Mission::laterCount);
        m.set(Mission::laterRemaining, std::min<int16_t>(static_cast<int16_t>(remaining + 1), total));
    } else if (ship.defendedStellar >= 0 && ship.defendedStellar < kStellarCount) {
        Stellar& s = StellarAt(ship.defendedStellar);
        s.defenceCount = std::min<int16_t>(static_cast<int16_t>(s.defenceCount + 1), s.defenceSetting);
    }
}

// The player came by hyperspace: the escorts come in behind the player.
void BringEscortsInBehind()
{
    // Each escort is moved back from the place it already holds, so the formation must be arranged
    // before this runs.
    const float behind = EscortArrivalDistance();
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.leader != 0) continue;
        FloatPoint position{ship.x, ship.y};
        MoveByAngle(static_cast<int16_t>(ship.heading + 180.0f), behind, &position);
        ship.x = position.x;
        ship.y = position.y;
        SetArrivingFromHyperspace(slot);
        ship.jumpStartTick = 0;
    }
}

// A ship of the arrival traffic already flies at its class's top speed.
void GiveCruisingSpeed(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    // This is the plain class value, not GetTopSpeed, so government, class scale and play mode do
    // not alter it. It is passed both as the thrust and as the speed limit.
    const float top = ShipClasses[ship.shipClass].topSpeed;
    FloatPoint velocity{ship.vx, ship.vy};
    AddThrust(static_cast<int16_t>(ship.heading), top, &velocity, top);
    ship.vx = velocity.x;
    ship.vy = velocity.y;
}

// A person of a government that stands apart waits where it is.
void StopIfStandingApart(int16_t slot)
{
    if (!ShipGovtStandsApart(slot)) return;
    Ships[slot].vx = Ships[slot].vy = 0.0f;
    Ships[slot].speed = 0.0f;
}

void AddInitialTraffic(int16_t systemIndex)
{
    const int16_t here = GetCurrentSystem();
    // initialShips is a number of rolls, not of ships: a failed creation is not tried again, and a
    // fleet uses one roll. A fleet also leaves slot at -1, so its ships get no cruising speed
    // here.
    for (int i = 0; i < SystemAt(systemIndex).initialShips; ++i) {
        int16_t slot = -1;
        if (RandomInt(kPersonOdds) == 0) {
            slot = CreatePersonShip(here, false, -1);
            if (slot >= 0) StopIfStandingApart(slot);
        } else if (RandomInt(kFleetOdds) == 0) {
            CreateRandomFleet(here, false);
        } else {
            slot = CreateSystemDudeShip(systemIndex, kKeepFree);
        }
        if (slot >= 0) GiveCruisingSpeed(slot);
    }
}

void AddSystemPersons(int16_t systemIndex)
{
    const StarSystem& star = SystemAt(systemIndex);
    for (int i = 0; i < 8; ++i) {
        const int16_t person = star.persons[i];
        if (person < 0 || person >= kPersonCount || PersonAt(person).available == 0) continue;
        if (!TestControlBits(PersonAt(person).activation)) continue;
        // The draw runs from 1 to 100, so a chance of 100 always passes and a chance of 0 never
        // does.
        if (RandomInt(100) + 1 > star.personChances[i]) continue;
        const int16_t slot = CreatePersonShip(GetCurrentSystem(), false, person);
        if (slot < 0) continue;
        GiveCruisingSpeed(slot);
        // Comes after GiveCruisingSpeed, which would otherwise set the waiting ship in motion
        // again.
        StopIfStandingApart(slot);
    }
}

// Random traffic keeps coming while fewer ships fly than the system starts
// with: now and then a fleet, else a ship of the system's dudes.
void AddLaterTraffic(int16_t systemIndex)
{
    const StarSystem& star = SystemAt(systemIndex);
    int16_t flying = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active != 0 && ship.systemIndex == systemIndex && ship.leader != 0) ++flying;
    }
    if (flying >= star.initialShips) return;
    // Two of the 500 results matter: 1 tries a fleet, 0 a single arrival. If no fleet is picked or
    // it cannot be created, roll becomes 0 and the single arrival is tried in the same frame.
    int16_t roll = RandomInt(500);
    if (roll == 1) {
        int16_t fleet = -1;
        if (star.fleetCount >= 1 && RandomInt(100) + 1 <= star.fleetChanceSum) fleet = PickSystemFleet(star);
        if (fleet < 0 || CreateFleet(systemIndex, fleet, -1, true) < 0) roll = 0;
    }
    // The pick is only a test that the system has a dude to offer; AddRandomTraffic makes its own
    // draws and may still bring a person or a fleet.
    if (roll == 0 && PickSystemDude(star) >= 0) AddRandomTraffic(systemIndex);
}

int16_t DefendersOf(int16_t stellar)
{
    int16_t count = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && Ships[slot].defendedStellar == stellar) ++count;
    }
    return count;
}

// A stellar that has sent out defenders sends one more while fewer fly than
// it allows at once; one stellar per frame.
void LaunchOneDefender(int16_t systemIndex)
{
    for (const int16_t stellar : SystemAt(systemIndex).stellars) {
        if (stellar < 0 || stellar >= kStellarCount) continue;
        Stellar& s = StellarAt(stellar);
        // The last digit of defenceSetting is the number that may fly at once: 23 allows three,
        // and 20 allows none, since even a count of 0 reaches the limit.
        if (s.defended == 0 || s.defenceCount <= 0 || DefendersOf(stellar) >= s.defenceSetting % 10) continue;
        // A full table leaves the defender owed to the stellar.
        if (LaunchStellarDefender(stellar) >= 0) --s.defenceCount;
        return;
    }
}

// The hired freighters draw a convoy of their size once per arrival.
void SendFreighterFleet()
{
    if (FreighterFleetCountdown > 0) {
        --FreighterFleetCountdown;
        return;
    }
    if (FreighterFleetCountdown != 0) return;
    // Closed before the decision, so too little cargo space or a failed CreateFleet is not tried
    // again until the countdown is set anew. A countdown of 2 runs down in two calls and is
    // decided in the third.
    FreighterFleetCountdown = -1;
    int32_t space = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (IsHiredFreighter(ship)) {
            space += ShipClasses[ship.shipClass].cargoSpace;
        }
    }
    if (space >= kLargeConvoySpace) {
        CreateFleet(GetCurrentSystem(), kLargeConvoyFleet, kAIInterceptor, true);
    } else if (space >= kSmallConvoySpace) {
        CreateFleet(GetCurrentSystem(), kSmallConvoyFleet, kAIInterceptor, true);
    }
}

}  // namespace

void ClearSystemShips(int16_t clearAll, int16_t)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (KeptOnClear(slot, clearAll != 0)) continue;
        ShipObject& ship = Ships[slot];
        // Must run before the links below are set to -1. An inactive slot is wiped too but credits
        // nobody, so no ship is returned twice.
        if (ship.active != 0) ReturnOwedShip(ship);
        ship.active = 0;
        ship.missionSlot = ship.defendedStellar = ship.attachedTo = ship.missionExtraLink = -1;
        // A leader of 0 would make the empty slot look like an escort of the player.
        ship.systemIndex = ship.leader = -1;
        ship.hiredEscort = ship.hailedOnce = 0;
    }
}

void PopulateSystem(int16_t systemIndex, bool refit)
{
    ClearSystemShips(0, 0);
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.leader != 0) continue;
        if (IsShipDisabled(slot)) {
            // Whatever a lost freighter carried for the player is lost with it.
            if (IsHiredFreighter(ship)) TransferCargoShare(slot);
            ship.active = 0;
        } else if (ship.missionSlot == -1) {
            PrepareArrivingEscort(slot, refit);
        }
    }
    ArrangeFormation(0, true);
    if (Ships[0].jumpTimer != 0.0f) BringEscortsInBehind();
    // An invalid system still gets its escorts readied; only the creation of new ships is skipped.
    if (systemIndex < 0 || systemIndex >= kSystemCount) return;
    // Mission ships come first, so they find free slots before random traffic can use up the
    // table.
    CreateMissionSpecialShips(systemIndex, refit);
    if (refit) ArrangeFormation(0, true);
    AddInitialTraffic(systemIndex);
    AddSystemPersons(systemIndex);
}

void PrepareArrivingEscort(int16_t slot, bool refit)
{
    ShipObject& ship = Ships[slot];
    if (ship.leader != 0) return;
    ship.lastStellar = ship.previousSystem = kNoStellarYet;
    ship.thrust = ship.speedLimit = 0.0f;
    ship.person = ship.dude = ship.missionSlot = -1;
    ship.fireSecondary = 0;
    ship.aiOdds = -1.0f;
    ship.engineGlow = 0;
    ship.lastHailTick = 0;
    ship.charge = 0.0f;
    // Without refit the escort keeps the shield, armour and ammunition it has. Since person is
    // already -1 here, GetMaxShield and GetMaxArmor apply no person multiplier.
    if (refit) {
        ship.shield = GetMaxShield(slot);
        ship.armour = GetMaxArmor(slot);
        const ShipClass& c = ShipClasses[ship.shipClass];
        for (int w = 0; w < kShipWeaponEntries; ++w) {
            ship.weapons[w].count = c.defaultWeaponCounts[w];
            ship.weapons[w].ammo = c.defaultAmmo[w];
        }
    }
    const ShipObject& player = Ships[0];
    ship.systemIndex = player.systemIndex;
    ship.heading = player.heading;
    ship.wingLink = -1;
    ship.formationLeader = 0;
    ship.formationPoint[0] = ship.formationPoint[1] = 0.0f;
    Ships[0].formationDirty = 1;
    ship.vx = ship.vy = 0.0f;
    ship.speed = 0.0f;
    std::fill(std::begin(ship.cargo), std::end(ship.cargo), int16_t{0});
    AIFollowLeader(slot);
}

int16_t AddRandomTraffic(int16_t systemIndex)
{
    int16_t slot = -1;
    if (RandomInt(kPersonOdds) == 0) {
        slot = CreatePersonShip(systemIndex, true, -1);
    } else if (RandomInt(kFleetOdds) == 0) {
        CreateRandomFleet(systemIndex, true);
        return -1;
    } else {
        slot = CreateSystemDudeShip(systemIndex, kKeepFree);
        // A ship that cannot jump could never leave again.
        if (slot >= 0 && GetMaxFuel(slot) < 1) {
            Ships[slot].active = 0;
            return -1;
        }
    }
    if (slot < 0) return -1;
    ShipObject& ship = Ships[slot];
    // This place stands only for a jump arrival; a ship that comes through a gate is moved to the
    // gate further down.
    PlaceFacingCentre(slot, ArrivalEntryPoint(RandomInt(360)));
    ship.lastStellar = kNoStellarYet;
    ship.previousSystem = -1;
    ship.vx = ship.vy = ship.speed = 0.0f;
    const int16_t gate = PickRandomGate(slot);
    if (gate < 0 || gate >= kStellarCount) {
        SetArrivingFromHyperspace(slot);
        AIJumpIn(slot);
    } else {
        AIEmerge(slot, gate);
        ship.x = StellarAt(gate).x;
        ship.y = StellarAt(gate).y;
    }
    return slot;
}

void UpdateMissionShips(int16_t systemIndex)
{
    if (systemIndex < 0 || systemIndex >= kSystemCount) return;
    // Runs first, so new mission ships not led by the player already count as flying when
    // AddLaterTraffic decides whether more are needed.
    UpdateMissionArrivals(systemIndex);
    AddLaterTraffic(systemIndex);
    LaunchOneDefender(systemIndex);
    SendFreighterFleet();
}
