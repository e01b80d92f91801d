// Traffic under attack calls the player for help on the message line.
#include <string>

#include "game/ai/AIRelations.h"
#include "game/ai/CommText.h"
#include "game/ai/TrafficChoosers.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightText.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kGovtNeverCallsForHelp = 0x8;  // second flags word
// Bounds the random index into DistressTexts, so the table must hold at least this many.
constexpr int16_t kDistressTextCount = 20;
constexpr int16_t kDistressFrames = 240;

// No government, or one outside the table, forbids nothing.
bool ForbidsDistressCalls(int16_t government)
{
    return GovernmentInTable(government) && (Governments[government].flags2 & kGovtNeverCallsForHelp) != 0;
}

bool MayCallForHelp(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (PersonInTable(ship.person) || ForbidsDistressCalls(ship.government)) return false;
    // The class's comm government can forbid calls too, even when the ship's own government allows
    // them or is none.
    if (ShipClassInTable(ship.shipClass) && ForbidsDistressCalls(ShipClasses[ship.shipClass].commGovernment))
        return false;
    // A message still showing blocks the call, so traffic doesn't overwrite it or talk over
    // another caller.
    if (StatusMessageLine.remainingFrames > 0 || !AIIsFriendlyToPlayer(slot)) return false;
    // A friendly ship that is attacking the player's side gets no call, nor does a cloaked one.
    return !AIIsAttackingShipSide(slot, 0) && !IsShipDestroyed(0) && !IsShipCloaked(slot);
}

std::string CallerName(const ShipObject& ship)
{
    // A mission's ship calls under the mission's name for it; the slot is checked before it
    // indexes ActiveMissions.
    if (ActiveMissionInUse(ship.missionSlot)) return MissionSpeaker(ActiveMissions[ship.missionSlot], ship);
    return ClassHailName(ship);
}

}  // namespace

void AIDistressCall(int16_t slot)
{
    if (!MayCallForHelp(slot)) return;
    // The prefix is built here because Address would add the player's name.
    SendComm(CallerName(Ships[slot]) + ":  " + PascalText(DistressTexts[RandomInt(kDistressTextCount)]),
             kDistressFrames);
}
