#include "game/ai/Formations.h"

#include "platform/Forbidden.h"

// Placeholder bodies: replaced by the real ones before this lands.
bool AIFormationLinkHolds(int16_t) { return false; }
int16_t AIFindFormationLeader(int16_t) { return -1; }
void ArrangeFormation(int16_t, bool) {}
void AIFormationSlot(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void AIMoveToFormationSlot(int16_t, bool) {}
