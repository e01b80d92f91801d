// The goal step: on every decision frame a ship's goal picks its behaviour,
// notices arrival and ends the goal when it is reached or hopeless.
// Game thread only.
#pragma once

#include <cstdint>

void AIGoalStep(int16_t slot);
// The target is escaping and cannot be caught.
bool AITargetOutrunsUs(int16_t slot);
// A formation ship away from its formation leader swarms after it
// (behaviour ChaseSwarm); false when the ship flies no such formation.
bool AIJoinSwarm(int16_t slot);
