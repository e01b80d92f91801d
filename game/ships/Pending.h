// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

// The voice cue that plays, cut off.
void StopVoiceCue();
// The current system's asteroids, made afresh.
void CreateAsteroidField();

// The four drifting percentages of the voice cues, kept with the pilot.
constexpr int kDriftValueCount = 4;
extern int16_t DriftPercentages[kDriftValueCount];

// The frame update's chores of ships and combat.
void PlayVoiceCue();
void UpdateAsteroidField(bool fromEdge);

// What a breaking asteroid leaves besides debris and an explosion: a cargo
// box and smaller asteroids.
void DropCargoBox(float x, float y, int16_t commodity, int16_t kind);
void SpawnAsteroid(float x, float y, int16_t type);
// The voice cue that plays at the next frame: kind, government, variant.
void SetVoiceCue(int16_t kind, int16_t government, int16_t variant);
