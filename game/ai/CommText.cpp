#include "game/ai/CommText.h"

#include "game/data/RecordTables.h"
#include "game/data/RecordTexts.h"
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
    const uint8_t* name = m.bytes + MissionField::shipName;
    return name[0] != 0 ? PascalText(name) : ClassHailName(speaker);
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
        if ((static_cast<uint16_t>(MissionWord(m, MissionField::scanMask)) & scanMask) == 0) continue;
        if (m.bytes[MissionField::cargoAboard] != 0 && MissionWord(m, MissionField::cargoType) != -1) return slot;
    }
    return -1;
}
