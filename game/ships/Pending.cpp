// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "platform/Forbidden.h"

// StopVoiceCue
void StopVoiceCue() {}

// CreateAsteroidField
void CreateAsteroidField() {}

int16_t DriftPercentages[kDriftValueCount];

// PlayVoiceCue, UpdateAsteroidField
void PlayVoiceCue() {}
void UpdateAsteroidField(bool) {}

// DropCargoBox, SpawnAsteroid
void DropCargoBox(float, float, int16_t, int16_t) {}
void SpawnAsteroid(float, float, int16_t) {}

// SetVoiceCue
void SetVoiceCue(int16_t, int16_t, int16_t) {}
