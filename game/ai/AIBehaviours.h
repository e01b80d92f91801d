// The behaviour step: a ship's current behaviour becomes this frame's
// steering (desiredHeading), engine requests (thrust, speedLimit) and weapon
// requests. Game thread only.
#pragma once

#include <cstdint>

// Runs every frame for every AI ship, after the goal step when that ran.
void AIBehaviourStep(int16_t slot);
// An escort or fighter (AI type 5 or more) keeps its turrets on a live
// target and forgets a dead or disabled one.
void AIEscortTurretStep(int16_t slot);
