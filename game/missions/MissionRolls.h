// Each mission definition's roll, which decides whether it is offered.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int kMissionCount = 1000;

// 1..100 for each mission definition.
extern int16_t MissionOfferRoll[kMissionCount];

// Draws every mission's roll anew, in mission order.
void RollMissionOffers();
