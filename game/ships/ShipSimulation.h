// One frame of a ship other than the player's: its record checked and
// repaired, its weapon timers, drifting when disabled, a person's hail,
// speed matching, the cloak's drain, motion and charge, turning and
// recharge, the jump out and the arrival, banking and engine glow, queued
// secondary fire, the dying sequence, fuel and the pod launch. Game thread
// only.
#pragma once

#include <cstdint>

// The frame update runs it for every ship in use in the player's system
// (slots 1..63), right before the ship's display step.
void HandleShip(int16_t slot);

// A ship flying without inertia: its velocity turns towards its speed along
// its heading, each component by at most four times its acceleration a step.
void SlewVelocityToHeading(int16_t slot);

// Frames the class takes to die, never below 2: a shorter countdown would be
// over before the display step sees the ship dying, and the wreck would hold
// its slot for ever.
int16_t ShipDeathDelay(int16_t shipClass);
// Frames between two death explosions: a share of the delay per explosion,
// at least 10 frames, counted in passes of the given step (at least 1).
int16_t DeathExplosionInterval(int16_t deathDelay, int16_t explosions, double step);
// The armour of a disabled ship that repairs itself: just above its
// disabled threshold, whatever the size of its maximum.
float RecoveredArmour(int16_t slot);
