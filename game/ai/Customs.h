// Customs inspection: a patrol that has closed in on the player scans for
// contraband, fines the player and turns hostile. Game thread only.
#pragma once

#include <cstdint>

void AIInspectPlayer(int16_t inspector);
