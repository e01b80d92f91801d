// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

// The ship's capacities: until outfits count, those of its class.
float GetMaxShield(int16_t slot);
float GetMaxArmor(int16_t slot);
int32_t GetMaxFuel(int16_t slot);
