/*
 * Brings the ships of running missions into a system in two ways. CreateMissionSpecialShips makes
 * the special ships whose delay is negative in one pass and shapes each by the mission's goal,
 * start and behaviour. UpdateMissionArrivals runs per frame and lets extra groups and special
 * ships with a countdown come out of hyperspace around a shared entry point. Both keep their
 * progress in the mission's own fields, and the sign of the delay decides which path the special
 * ships take. A mission may abort itself once its ships are in, so its slot is checked again
 * before further use.
 */
#include "game/player/Cloaking.h"
#include "game/ships/MissionShips.h"

#include <string>

#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionShipGoals.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Arrivals.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCreation.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kAbortOnceIn = 0x0001;
constexpr int16_t kGoalUndisabled = 3;
constexpr int16_t kGoalDerelict = 5;
constexpr int16_t kBehaviourEscort = 1;
constexpr int16_t kStartDelayed = 1;
constexpr int16_t kStartCloaked = 2;
constexpr int16_t kNoStellarYet = -2;
// Countdowns step only from 1 to 32000; a value outside that range is left as it is.
constexpr int16_t kLongestCountdown = 32000;
// A derelict of a mission whose time ran out has been searched already; no
// limit at all is -32000.
constexpr int16_t kTimerSpent = -31999;

int16_t Field(int16_t mission, SlotWord field) { return ActiveMissions[mission].get(field); }
void SetField(int16_t mission, SlotWord field, int32_t value)
{
    ActiveMissions[mission].set(field, static_cast<int16_t>(value));
}
bool InUse(int16_t mission) { return MissionSlotInUse(ActiveMissionStates[mission]); }
bool HasFlag(int16_t mission, uint16_t flag) { return (ActiveMissions[mission].get(Mission::flags) & flag) != 0; }

// The special ships' system: one of the map's systems, or none.
int16_t SpecialShipSystem(int16_t mission)
{
    const int16_t code = Field(mission, Mission::shipSystem);
    return code >= 0 && code < kSystemCount ? GetActiveEquivalentSystem(code) : int16_t{-1};
}

bool SpecialShipsHere(int16_t mission, int16_t systemIndex)
{
    return Field(mission, Mission::shipSystem) == kMissionSystemOfPlayer || SpecialShipSystem(mission) == systemIndex;
}

void LogMissingShip(int16_t mission)
{
    const std::string line = "warning: couldn't create ship for mission ID " +
                             std::to_string(Field(mission, Mission::definition) + kFirstRecordID) + "\n";
    DebugLogString(line.c_str());
}

void MakeDerelict(int16_t slot, int16_t mission)
{
    ShipObject& ship = Ships[slot];
    ship.heading = RandomInt(360);
    ship.vx = ship.vy = ship.speed = 0.0f;
    ship.shield = 0.0f;
    const ShipClass& c = ShipClasses[ship.shipClass];
    // One point below 0.33 of full armour, or 0.1 with the class flag: a maximum of 100 leaves 32
    // or 9.
    ship.armour = static_cast<float>(c.maxArmour) * ((c.flags & 0x0010) != 0 ? 0.1f : 0.33f) - 1.0f;
    const int16_t timer = Field(mission, Mission::daysLeft);
    if (timer >= kTimerSpent && timer <= 0) ship.boarded = 1;
}

void ShapeSpecialShip(int16_t slot, int16_t mission, int16_t systemIndex, bool refit)
{
    ShipObject& ship = Ships[slot];
    const int16_t goal = Field(mission, Mission::shipGoal);
    const int16_t start = Field(mission, Mission::shipStart);
    if (goal == kGoalUndisabled) {
        ship.x = static_cast<float>(RandomInt(512) - 256);
        ship.y = static_cast<float>(RandomInt(512) - 256);
    } else if (goal == kGoalDerelict) {
        MakeDerelict(slot, mission);
    }
    // A start of -1 to -16 picks one of the system's stellars, so -3 means entry 2. This runs
    // after the goal's placement and so replaces the random position given there.
    if (start <= -1 && start >= -16) {
        const int16_t stellar = SystemAt(systemIndex).stellars[-1 - start];
        if (stellar >= 0 && stellar < kStellarCount) {
            ship.x = StellarAt(stellar).x;
            ship.y = StellarAt(stellar).y;
        }
    }
    if (Field(mission, Mission::shipCode) == kBehaviourEscort) {
        ship.aiType = kAIEscort;
        // Slot 0 is the player's ship, so the escort follows and forms up on the player.
        ship.leader = ship.formationLeader = ship.wingLink = 0;
        if (refit) ship.heading = Ships[0].heading;
    }
    ship.lastStellar = kNoStellarYet;
    if (start == kStartCloaked) StartCloaking(slot);
}

int16_t ShipsOfMission(int16_t mission)
{
    int16_t count = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && Ships[slot].missionSlot == mission) ++count;
    }
    return count;
}

// A ship of a group arriving together: near the group's entry point, coming
// out of hyperspace towards the centre.
void ArriveNear(int16_t slot, FloatPoint entry)
{
    FloatPoint position = entry;
    position.x += static_cast<float>(RandomInt(512) - 256);
    position.y += static_cast<float>(RandomInt(512) - 256);
    PlaceFacingCentre(slot, position);
    ShipObject& ship = Ships[slot];
    ship.lastStellar = ship.previousSystem = kNoStellarYet;
    ship.vx = ship.vy = ship.speed = 0.0f;
    SetArrivingFromHyperspace(slot);
}

void BringExtraGroup(int16_t mission, int16_t systemIndex)
{
    const int16_t remaining = Field(mission, Mission::laterRemaining);
    const int16_t created = Field(mission, Mission::laterAppeared);
    const int16_t dude = Field(mission, Mission::laterDude);
    if (Field(mission, Mission::laterTimer) >= 1 || dude < 0 || created >= remaining) return;
    // Fixed before the loop, because each ship created raises laterAppeared and may lower
    // laterRemaining. Without the refill flag, 4 remaining and 0 appeared end as 0 and 4; with it
    // they end as 4 and 4. Either way the check above then finds no ships due.
    const int n = remaining - created;
    if (!IsMissionSystem(GetCurrentSystem(), mission)) return;
    // Drawn once for the whole group; ArriveNear then scatters each ship around it.
    const FloatPoint entry = ArrivalEntryPoint(RandomInt(360));
    for (int i = 0; i < n; ++i) {
        const int16_t slot = CreateShipFromDude(dude, systemIndex, 8, false);
        if (slot < 0) continue;
        Ships[slot].missionExtraLink = mission;
        SetField(mission, Mission::laterAppeared, Field(mission, Mission::laterAppeared) + 1);
        if (!HasFlag(mission, kMissionLaterGroupRefills)) {
            SetField(mission, Mission::laterRemaining, Field(mission, Mission::laterRemaining) - 1);
        }
        ArriveNear(slot, entry);
    }
    if (HasFlag(mission, kAbortOnceIn)) AutoAbortMission(mission);
}

// Ships arriving while the player stays come from the system the player
// left, when there is one.
int16_t EntryAngle()
{
    const int16_t here = GetCurrentSystem();
    const int16_t left = Ships[0].previousSystem;
    if (left < 0 || left >= kSystemCount || here < 0 || here >= kSystemCount) return RandomInt(360);
    // The direction on the map from this system to the one the player left: from (100, 100) to
    // (100, 40) it is 0, straight up.
    return AngleBetween(FloatPoint{static_cast<float>(SystemAt(here).x), static_cast<float>(SystemAt(here).y)},
                        FloatPoint{static_cast<float>(SystemAt(left).x), static_cast<float>(SystemAt(left).y)});
}

void BringDelayedSpecialShips(int16_t mission, int16_t systemIndex)
{
    const int16_t count = Field(mission, Mission::shipCount);
    const int16_t created = Field(mission, Mission::shipsAppeared);
    int n = SpecialShipsHere(mission, systemIndex) ? count : 0;
    if (Field(mission, Mission::shipStart) == kStartDelayed) {
        n = count - created;
        const int16_t code = Field(mission, Mission::shipSystem);
        const bool elsewhere = code >= 0 && code < kSystemCount && SpecialShipSystem(mission) != systemIndex;
        // Until its first ship has appeared, the group waits for its own system. After that the
        // rest are due wherever the player is: 5 ships with 2 appeared leave 3.
        if (elsewhere && created < 1) n = 0;
    }
    // Returning here also holds the countdown, which therefore runs only while ships are due.
    if (n <= 0) return;
    int16_t delay = Field(mission, Mission::shipDelay);
    // The local copy is lowered too and tested at once, so a delay of 1 becomes 0 and the ships
    // come in this same frame.
    if (delay >= 1 && delay <= kLongestCountdown) SetField(mission, Mission::shipDelay, --delay);
    if (count <= 0 || delay != 0) return;
    // A delay of -1 keeps the group from being brought again next frame, and it is the state
    // CreateMissionSpecialShips requires to make the ships on a later arrival.
    SetField(mission, Mission::shipDelay, -1);
    const FloatPoint entry = ArrivalEntryPoint(EntryAngle());
    const int16_t dude = Field(mission, Mission::shipDude);
    for (int i = 0; i < n; ++i) {
        const int16_t slot = CreateShipForMission(dude, -1, systemIndex, mission);
        if (slot < 0) continue;
        SetField(mission, Mission::shipsAppeared, Field(mission, Mission::shipsAppeared) + 1);
        ArriveNear(slot, entry);
    }
    if (HasFlag(mission, kAbortOnceIn)) AutoAbortMission(mission);
}

}  // namespace

void CreateMissionSpecialShips(int16_t systemIndex, bool refit)
{
    for (int16_t mission = 0; mission < kActiveMissionCount; ++mission) {
        if (!InUse(mission) || !SpecialShipsHere(mission, systemIndex)) continue;
        int n = Field(mission, Mission::shipCount);
        // A delay of 0 or more is left to UpdateMissionArrivals; creating the ships here as well
        // would bring them twice.
        if (n <= 0 || Field(mission, Mission::shipDelay) >= 0) continue;
        if (Field(mission, Mission::shipSystem) == kMissionSystemOfPlayer &&
            Field(mission, Mission::shipCode) == kBehaviourEscort) {
            // Escorts that go where the player goes may already be in play, so only the shortfall
            // is created: 3 wanted with 2 present makes 1.
            n -= ShipsOfMission(mission);
        }
        const int16_t dude = Field(mission, Mission::shipDude);
        for (int i = 0; i < n; ++i) {
            const int16_t slot = CreateShipForMission(dude, -1, systemIndex, mission);
            if (slot < 0) {
                LogMissingShip(mission);
            } else {
                ShapeSpecialShip(slot, mission, systemIndex, refit);
            }
        }
        // This comes after the last ship, since the loop still reads the fields of the mission
        // that the abort may end.
        if (HasFlag(mission, kAbortOnceIn)) AutoAbortMission(mission);
    }
}

void UpdateMissionArrivals(int16_t systemIndex)
{
    for (int16_t mission = 0; mission < kActiveMissionCount; ++mission) {
        if (!InUse(mission)) continue;
        BringExtraGroup(mission, systemIndex);
        // The step before may have aborted the mission and freed its slot, so the slot is tested
        // again before its fields are used.
        if (!InUse(mission)) continue;
        BringDelayedSpecialShips(mission, systemIndex);
        if (!InUse(mission)) continue;
        const int16_t countdown = Field(mission, Mission::laterTimer);
        // Lowered after the group's check, so a timer of 1 reaches 0 now and the group can come on
        // the next frame at the earliest, unlike shipDelay.
        if (countdown >= 1 && countdown <= kLongestCountdown) SetField(mission, Mission::laterTimer, countdown - 1);
    }
}
