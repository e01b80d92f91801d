#include "game/ai/CommText.h"

#include "game/data/RecordTexts.h"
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
