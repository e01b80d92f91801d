// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "platform/Forbidden.h"

// DrawBeamGlowCallback, DrawBeamsCallback
void DrawBeamGlowCallback(SpriteWorld*) {}
void DrawBeamsCallback(SpriteWorld*) {}

// WorldPostEraseHook, WorldPostDrawHook
void WorldPostEraseHook(SpriteWorld*) {}
void WorldPostDrawHook(SpriteWorld*) {}

// ShipShotCollide, ShotAsteroidCollide
void ShipShotCollide(Sprite*, Sprite*, Rect*) {}
void ShotAsteroidCollide(Sprite*, Sprite*, Rect*) {}

// UpdateStellarStates, StopVoiceCue
void UpdateStellarStates() {}
void StopVoiceCue() {}

// CreateAsteroidField
void CreateAsteroidField() {}

int16_t DriftPercentages[kDriftValueCount];

// PostAnimate, DamageMessageShown
void PostAnimate() {}
bool DamageMessageShown = false;

// HandleShip, HandleShot, HandleStellarDestruction
void HandleShip(int16_t) {}
void HandleShot(int16_t) {}
void HandleStellarDestruction() {}

// PlayVoiceCue, CountShotsAimedAt, UpdateAsteroidField
void PlayVoiceCue() {}
void CountShotsAimedAt() {}
void UpdateAsteroidField(bool) {}

// DrawStellars, HandleStellarDefence, DrawExplosions, DrawSparks,
// ApplyStellarGravity, HandleDeadlyStellars, DrawTrails, HandleBeams
void DrawStellars() {}
void HandleStellarDefence() {}
void DrawExplosions() {}
void DrawSparks() {}
void ApplyStellarGravity() {}
void HandleDeadlyStellars() {}
void DrawTrails() {}
void HandleBeams(bool) {}

bool GravityApplied = false;
bool AsteroidsDrawn = false;

// ShotHitsShip
bool ShotHitsShip(int16_t, int16_t) { return false; }

int16_t NavMapPanelCounter = -1;

// SpawnDebris, CreateExplosion, DropCargoBox, SpawnAsteroid, DrawOverlays
void SpawnDebris(int16_t, int16_t, float, int16_t, int16_t, int16_t, uint32_t, int16_t, int16_t, int16_t) {}
void CreateExplosion(float, float, int16_t, int16_t, bool) {}
void DropCargoBox(float, float, int16_t, int16_t) {}
void SpawnAsteroid(float, float, int16_t) {}
void DrawOverlays() {}

// FadeSpriteByDistance, RunShipDestruction
void FadeSpriteByDistance(int32_t, int32_t, Sprite*) {}
void RunShipDestruction(int16_t) {}
Rect MessageLineRect = {};
uint32_t NavMapPanelStartTick = 0;
