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

// StopVoiceCue
void StopVoiceCue() {}

// CreateAsteroidField
void CreateAsteroidField() {}

int16_t DriftPercentages[kDriftValueCount];

// PostAnimate, DamageMessageShown
void PostAnimate() {}
bool DamageMessageShown = false;

// HandleShipDisplay, HandleShip, HandleShot, HandleStellarDestruction
void HandleShipDisplay(int16_t) {}
void HandleShip(int16_t) {}
void HandleShot(int16_t) {}
void HandleStellarDestruction() {}

// PlayVoiceCue, UpdateOverlayTimers, CountShotsAimedAt, UpdateAsteroidField
void PlayVoiceCue() {}
void UpdateOverlayTimers() {}
void CountShotsAimedAt() {}
void UpdateAsteroidField(bool) {}

// DrawDoubleSpeedIndicator, DrawExplosions, DrawStarfield, DrawSparks,
// DrawCargoBoxes, DrawAsteroids, DrawStellarTargetBracket,
// DrawShipTargetBracket, DrawTrails, DrawHitFlash, HandleBeams
void DrawDoubleSpeedIndicator() {}
void DrawExplosions() {}
void DrawStarfield() {}
void DrawSparks() {}
void DrawCargoBoxes() {}
void DrawAsteroids() {}
void DrawStellarTargetBracket() {}
void DrawShipTargetBracket() {}
void DrawTrails() {}
void DrawHitFlash() {}
void HandleBeams(bool) {}

bool CargoBoxesPresent = false;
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
