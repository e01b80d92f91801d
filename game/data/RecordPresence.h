// Whether a record referred to by another was loaded. Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"

// The tech level a ship class keeps while no resource filled it.
constexpr int16_t kMissingClassTechLevel = -9999;

inline bool ShipClassLoaded(int16_t index)
{
    return index >= 0 && index < kShipClassCount && ShipClasses[index].techLevel != kMissingClassTechLevel;
}
