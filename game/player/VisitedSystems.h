// One mark per system for the walks over the hyperlink graph: a crime's
// spread, exploration and the rescue search each clear it before they start.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"

extern uint8_t VisitedSystems[kSystemCount];

void ClearVisitedSystems();
