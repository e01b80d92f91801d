// Stand-ins for gate travel until it is built beside the landing: no gate
// leads anywhere yet.
#include "game/player/GateTravel.h"

#include "platform/Forbidden.h"

bool GateMode = false;
int16_t GateStellar = -1;

int16_t TravelHypergate() { return -1; }
int16_t TravelWormhole() { return -1; }
void PopulateAfterTravel(int16_t) {}
void EmergeAfterTravel(int16_t, bool) {}
