/*
 * Holds one mark byte per system and zeroes them all on request.
 */
#include "game/player/VisitedSystems.h"

#include <cstring>

#include "platform/Forbidden.h"

uint8_t VisitedSystems[kSystemCount] = {};

void ClearVisitedSystems() { std::memset(VisitedSystems, 0, sizeof VisitedSystems); }
