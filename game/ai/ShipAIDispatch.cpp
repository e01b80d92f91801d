#include "game/ai/ShipAIDispatch.h"

#include "platform/Forbidden.h"

// Placeholder bodies: replaced by the real ones before this lands.
void HandleShipAI(int16_t, bool) {}
void AIUpdateCloak(int16_t) {}
bool AsteroidSlotZeroRequest = false;
