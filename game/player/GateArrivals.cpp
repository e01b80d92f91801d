// The ships that come through a hypergate or a wormhole with the player, or
// after him: the missions' special ships that follow the player wherever he
// goes, and his escorts.
#include "game/player/GateTravel.h"

#include "game/ai/AIGoals.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionShipGoals.h"
#include "game/player/Approach.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/ships/Population.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kShipCodeHostile = 0;
constexpr int16_t kShipCodeEscort = 1;
constexpr int16_t kHeldBack = 32767;
constexpr int16_t kNoStellar = -2;
// Government flags2: how its mission ships follow the player.
constexpr uint16_t kStaysBehindHypergates = 0x20;
constexpr uint16_t kFollowsThroughHypergates = 0x40;
constexpr uint16_t kFollowsThroughWormholes = 0x80;

bool FollowsPlayer(const ActiveMission& m)
{
    return m.get(Mission::shipSystem) == kMissionSystemOfPlayer && m.get(Mission::shipCount) > 0;
}

// The government of the mission's ships' dude, -1 none.
int16_t MissionShipGovernment(const ActiveMission& m)
{
    const int16_t dude = m.get(Mission::shipDude);
    if (dude < 0 || dude >= kDudeCount) return -1;
    const int16_t government = Dudes[dude].government;
    return GovernmentInTable(government) ? government : int16_t{-1};
}

bool LetThrough(int16_t government, bool hypergate)
{
    const uint16_t flags2 = Governments[government].flags2;
    if (!hypergate) return (flags2 & kFollowsThroughWormholes) != 0 || RandomInt(4) == 0;
    if ((flags2 & kStaysBehindHypergates) != 0) return false;
    return (flags2 & kFollowsThroughHypergates) != 0 || RandomInt(2) == 0;
}

// Escorts come at once; the others are held back unless their government
// lets them through after the player.
void RetimeFollowingShips(ActiveMission& m, bool hypergate)
{
    const int16_t code = m.get(Mission::shipCode);
    if (code == kShipCodeEscort) {
        m.set(Mission::shipDelay, -1);
        m.set(Mission::shipsAppeared, 0);
        return;
    }
    m.set(Mission::shipDelay, kHeldBack);
    m.set(Mission::shipsAppeared, m.get(Mission::shipCount));
    if (code != kShipCodeHostile) return;
    const int16_t government = MissionShipGovernment(m);
    if (government >= 0 && LetThrough(government, hypergate)) {
        m.set(Mission::shipDelay, 0);
        m.set(Mission::shipsAppeared, 0);
    }
}

bool CameAlong(const ActiveMission& m)
{
    return FollowsPlayer(m) && m.get(Mission::shipCode) == kShipCodeHostile && m.get(Mission::shipDelay) == -1;
}

// The ship comes out of the exit behind the player, on his heading, and
// waits there RandomInt(spread) + least frames, drawn after those of the AI.
void EmergeAtExit(int16_t slot, int16_t exitStellar, int16_t spread, int16_t least)
{
    ShipObject& ship = Ships[slot];
    ship.vx = ship.vy = ship.speed = 0.0f;
    ship.lastStellar = kNoStellar;
    AIEmerge(slot, exitStellar);
    if (StellarInTable(exitStellar)) {
        ship.x = StellarAt(exitStellar).x;
        ship.y = StellarAt(exitStellar).y;
    }
    ship.heading = Ships[0].heading;
    ship.waitTimer = RandomInt(spread) + least;
}

// A gate that opened for the player closes from its last frame.
void RestartGateAnimation(int16_t gate)
{
    Stellar& s = StellarAt(gate);
    if (s.frameCount < 1) return;
    s.currentFrame = s.nextFrame = static_cast<int16_t>(s.frameCount - 1);
    s.animTimer = 0.0f;
}

}  // namespace

void PopulateAfterTravel(int16_t exitStellar)
{
    ResetMissionShipTimers();
    const bool hypergate =
        StellarInTable(ApproachStellar) && (StellarAt(ApproachStellar).flags2 & kHypergateStellar) != 0;
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        ActiveMission& m = ActiveMissions[slot];
        if (FollowsPlayer(m)) RetimeFollowingShips(m, hypergate);
        if (m.get(Mission::laterSystem) == -1) m.set(Mission::laterTimer, kHeldBack);
    }
    const int16_t here = GetCurrentSystem();
    PopulateSystem(here, false);
    UpdateMissionShips(here);
    for (int16_t mission = 0; mission < kActiveMissionCount; ++mission) {
        if (!MissionSlotInUse(ActiveMissionStates[mission]) || !CameAlong(ActiveMissions[mission])) continue;
        for (int16_t slot = 1; slot < kShipSlots; ++slot) {
            if (Ships[slot].active != 0 && Ships[slot].missionSlot == mission) EmergeAtExit(slot, exitStellar, 50, 100);
        }
    }
}

void EmergeAfterTravel(int16_t exitStellar, bool hypergate)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        if (Ships[slot].active != 0 && Ships[slot].leader == 0) EmergeAtExit(slot, exitStellar, 20, 15);
    }
    if (hypergate && StellarInTable(exitStellar)) RestartGateAnimation(exitStellar);
}
