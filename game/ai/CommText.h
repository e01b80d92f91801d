// The names AI ships speak under on the message line. Game thread only.
#pragma once

#include <string>

#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"

// The ship class's comm name; empty for a class outside the table.
std::string ClassHailName(const ShipObject& ship);
// The mission's special-ship name, or the speaker's class comm name when the
// mission gives none.
std::string MissionSpeaker(const ActiveMission& m, const ShipObject& speaker);
