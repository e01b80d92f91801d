/*
 * Answers whether a government's ship may take the player as a target, through three separate
 * tests: the legal record, the class flown, and attack by default. They change no ship or record,
 * but the class test draws a random number. The record and the ruling government are those of the
 * current system, read anew at each call.
 */
#include "game/ai/PlayerAsTarget.h"

#include "game/ai/AIWeaponRules.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Governments.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

namespace {

// Judges the player by the record where the system is not its friend.
constexpr uint16_t kGovtFlagWatchesRecord = 0x0002;
constexpr uint16_t kGovtFlagSparesPlayer = 0x0040;
constexpr int64_t kNoticeRadiusPerAggression = 600;
constexpr int16_t kClassEnemyOdds = 50;

int32_t RecordHere()
{
    // A system outside the table counts as a record of 0.
    const int16_t here = GetCurrentSystem();
    return here >= 0 && here < kSystemCount ? PlayerLegalRecord[here] : 0;
}

int16_t GovernmentHere()
{
    const int16_t here = GetCurrentSystem();
    return SystemInTable(here) && GovernmentInTable(SystemAt(here).government) ? SystemAt(here).government : -1;
}

// The radius follows the aggression whatever its value: 0 or less notices
// no one.
bool PlayerNear(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (GetGovtClassFlag(ship.government, 0)) return false;
    const int64_t radius = int64_t{ship.aggression} * kNoticeRadiusPerAggression;
    const AxisDistance d = AxisDistanceBetween(ship, Ships[0]);
    // Each axis is compared alone, so the area is a square: with aggression 3 the limit is 1800,
    // and a player 1700 away on both axes is noticed.
    return d.dx < radius && d.dy < radius && IsShipVisibleTo(0, slot) && !IsShipDestroyed(0);
}

// Measured against the ship's own government's tolerance, the stricter the
// less the system's government is its friend.
bool RecordCallsForAttack(int16_t g)
{
    const int16_t s = GovernmentHere();
    const int32_t record = RecordHere();
    const int32_t tolerance = Governments[g].tolerance;
    const bool watches = GovernmentHasFlag(g, kGovtFlagWatchesRecord);
    // With a tolerance of 100, the ship attacks below -100 in its own system, below -150 in an
    // ally's, and below -200 in a neutral or ungoverned one if it watches records. In an enemy's
    // system the sign turns: a record above 100 there makes the player a target.
    if (g == s) return record < -tolerance;
    if (s == -1) return watches && record < -2 * tolerance;
    if (GovtsEnemies(g, s)) return record > tolerance;
    if (!GovtsAllied(g, s)) return watches && record < -2 * tolerance;
    return record < -1.5 * tolerance;
}

}  // namespace

int16_t PlayerClassGovernment()
{
    const int16_t c = Ships[0].shipClass;
    return ShipClassInTable(c) && GovernmentInTable(ShipClasses[c].government) ? ShipClasses[c].government : -1;
}

bool PlayerNoticedByRecord(int16_t slot)
{
    const int16_t g = Ships[slot].government;
    return PlayerNear(slot) && !GovernmentHasFlag(g, kGovtFlagSparesPlayer) && RecordCallsForAttack(g);
}

bool PlayerDrawnAsClassEnemy(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    const int16_t classGovernment = PlayerClassGovernment();
    // The player's escorts and mission ships are ruled out before the draw. The last two tests
    // follow it, so a winning draw can still come to nothing.
    return ship.leader != 0 && !ActiveMissionInUse(ship.missionSlot) && ship.missionTag == -1 &&
           classGovernment != -1 && GovtsEnemies(classGovernment, ship.government) && RandomInt(kClassEnemyOdds) == 0 &&
           !IsShipDestroyed(0) && IsShipVisibleTo(0, slot);
}

bool PlayerFairGameForAll(int16_t government)
{
    if (GovernmentHasFlag(government, kGovtFlagSparesPlayer) || GetGovtClassFlag(government, 0)) return false;
    // In its own system the government still attacks at a record of 0; elsewhere the record is not
    // looked at.
    return GovernmentHere() != government || RecordHere() < 1;
}
