// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/missions/Pending.h"

#include "platform/Forbidden.h"

// OfferMission
int16_t OfferMission(int16_t) { return 0; }
