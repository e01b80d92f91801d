// Sums of credits: the player's cash is a signed 32-bit value, as the pilot
// file keeps it. Every change to it and every daily sum (salaries, tribute,
// sales) is added in 64 bits and held at its limits instead of wrapping.
// Game thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t SatAdd32(int64_t a, int64_t b)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Adds a signed amount to the player's credits, held within the 32-bit range.
// A caller with a rule of its own (refusing when short, stopping at 0) applies
// it before the call.
void ChangePlayerCredits(int64_t amount);
