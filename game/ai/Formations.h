// Ships that travel together fly an arrowhead behind a formation parent
// (ShipObject::formationLeader): escorts behind their leader, a fleet behind
// its first ship, warships of one side behind the lowest slot sharing their
// target (ShipObject::wingLink). Game thread only.
#pragma once

#include <cstdint>

// Whether the ship's wing link still names a lower ship of its side with
// the same target; always true for a class that flies no side formation.
bool AIFormationLinkHolds(int16_t slot);
// The first lower slot that may lead the ship's side formation, stored as
// its wing link; -1 none.
int16_t AIFindFormationLeader(int16_t slot);
// Every member's slot point around the parent; with snap the members are put
// there at once.
void ArrangeFormation(int16_t parent, bool snap);
// The member's point as index (2..21) of a formation of count ships with
// the given spacing.
void AIFormationSlot(int16_t member, int16_t parent, int16_t index, int16_t count, int16_t spacing);
// A bounded step toward the ship's slot point; with snap onto it.
void AIMoveToFormationSlot(int16_t slot, bool snap);
