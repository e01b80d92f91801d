// Calls into the mission screens that are not built yet; their temporary
// bodies are in Pending.cpp.
#pragma once

#include <cstdint>

// The offer of a mission definition; 1 when the player accepts it.
int16_t OfferMission(int16_t definition);
