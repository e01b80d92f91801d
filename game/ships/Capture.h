// The player takes command of a boarded ship. Game thread only.
#pragma once

#include <cstdint>

// The player moves into the boarded ship; the old ship stays as an escort,
// or with leaveAsHulk as an empty wreck that keeps its share of the cargo.
// With no slot left for the old ship nothing changes but a message.
void CaptureOrRetireShip(int16_t boarded, bool leaveAsHulk);
