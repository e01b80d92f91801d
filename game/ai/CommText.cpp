/*
 * Builds the words of messages to the player, shows them with a notice sound, and finds the
 * mission whose cargo a scan would object to.
 */
#include "game/ai/CommText.h"

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"

#include "platform/Forbidden.h"

std::string ClassHailName(const ShipObject& ship)
{
    return ShipClassInTable(ship.shipClass) ? PascalText(ShipHailNames[ship.shipClass]) : std::string();
}

std::string MissionSpeaker(const ActiveMission& m, const ShipObject& speaker)
{
    // The mission's own ship name goes first; only an empty one falls back to the class's hail
    // name, itself empty for a class outside the table.
    const std::string name = m.get(Mission::shipName);
    return !name.empty() ? name : ClassHailName(speaker);
}

std::string Address(const std::string& speaker) { return speaker + ":  " + PascalText(ShipName) + ", "; }

void SendComm(const std::string& text, int16_t frames)
{
    PlayFlightSound(kNoticeSound, 1);
    ShowFlightText(text, frames);
}

int16_t ContrabandMission(uint16_t scanMask)
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        const ActiveMission& m = ActiveMissions[slot];
        if (!MissionSlotInUse(ActiveMissionStates[slot])) continue;
        // One shared bit is enough: masks 6 and 4 match. The lowest matching slot is returned, or
        // -1.
        if ((m.get(Mission::scanMask) & scanMask) == 0) continue;
        if (m.get(Mission::cargoAboard) != 0 && m.get(Mission::cargoType) != -1) return slot;
    }
    return -1;
}
