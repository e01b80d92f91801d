// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/missions/Pending.h"

#include "platform/Forbidden.h"

// DoMissionComputer, MissionComputerReopen, MissionOfferPlace
void DoMissionComputer() {}
bool MissionComputerReopen = false;
int16_t MissionOfferPlace = 0;
