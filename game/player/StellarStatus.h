// Whether a stellar lies destroyed. Game thread only.
#pragma once

#include <cstdint>

// The stellar has a full strength above 0 and either its strength is below 0
// or its destroyed-day counter (regenCountdown) is above 0.
bool StellarIsDestroyed(int16_t stellar);
