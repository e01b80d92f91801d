// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "platform/Forbidden.h"

// DrawBeamGlowCallback, DrawBeamsCallback
void DrawBeamGlowCallback(SpriteWorld*) {}
void DrawBeamsCallback(SpriteWorld*) {}

// ShipShotCollide, ShotAsteroidCollide
void ShipShotCollide(Sprite*, Sprite*, Rect*) {}
void ShotAsteroidCollide(Sprite*, Sprite*, Rect*) {}

// UpdateStellarStates, StopVoiceCue
void UpdateStellarStates() {}
void StopVoiceCue() {}

// CreateAsteroidField
void CreateAsteroidField() {}

int16_t DriftPercentages[kDriftValueCount];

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

// DrawStellars, HandleStellarDefence, DrawDoubleSpeedIndicator,
// DrawStarfield, DrawCargoBoxes, DrawAsteroids, DrawStellarTargetBracket,
// DrawShipTargetBracket, ApplyStellarGravity, HandleDeadlyStellars,
// DrawHitFlash, HandleBeams
void DrawStellars() {}
void HandleStellarDefence() {}
void DrawDoubleSpeedIndicator() {}
void DrawStarfield() {}
void DrawCargoBoxes() {}
void DrawAsteroids() {}
void DrawStellarTargetBracket() {}
void DrawShipTargetBracket() {}
void ApplyStellarGravity() {}
void HandleDeadlyStellars() {}
void DrawHitFlash() {}
void HandleBeams(bool) {}

bool CargoBoxesPresent = false;
bool GravityApplied = false;
bool AsteroidsDrawn = false;

// ShotHitsShip
bool ShotHitsShip(int16_t, int16_t) { return false; }

// DropCargoBox, SpawnAsteroid
void DropCargoBox(float, float, int16_t, int16_t) {}
void SpawnAsteroid(float, float, int16_t) {}

// EraseBeams, FadeSpriteByDistance
void EraseBeams(SpriteWorld*) {}
void FadeSpriteByDistance(int32_t, int32_t, Sprite*) {}
