// Calls into the mission screens that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// The spaceport's mission computer; it sets MissionComputerReopen after a
// mission begins, so that the spaceport opens it again on the new list.
void DoMissionComputer();
extern bool MissionComputerReopen;
// Where missions are offered now (the offer places of OfferMissionsAt, 0
// none).
extern int16_t MissionOfferPlace;
