// The hints for a new pilot's first flight: where to land, how to open the
// map and jump, and what to do once far out. Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Below 2 the hints still run; -1 the landing hint is next; 32767 no more
// hints (every pilot opened, and every jump engaged).
extern int16_t HintStage;
constexpr int16_t kNoMoreHints = 32767;
// A new pilot starts here: the hints for going far out come first.
constexpr int16_t kNewPilotHintStage = -3;

// Every 60th frame while hints remain: the next hint when its moment came.
void ShowFlightHints(const ShipObject& ship);
