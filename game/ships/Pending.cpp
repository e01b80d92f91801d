// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "platform/Forbidden.h"

// GetMaxShield, GetMaxFuel
float GetMaxShield(int16_t) { return 0.0f; }
int32_t GetMaxFuel(int16_t) { return 0; }

// DrawBeamGlowCallback, DrawBeamsCallback
void DrawBeamGlowCallback(SpriteWorld*) {}
void DrawBeamsCallback(SpriteWorld*) {}

// WorldPostEraseHook, WorldPostDrawHook
void WorldPostEraseHook(SpriteWorld*) {}
void WorldPostDrawHook(SpriteWorld*) {}

// ShipShotCollide, ShotAsteroidCollide
void ShipShotCollide(Sprite*, Sprite*, Rect*) {}
void ShotAsteroidCollide(Sprite*, Sprite*, Rect*) {}

// UpdateStellarStates, DrawStellars, StopVoiceCue
void UpdateStellarStates() {}
void DrawStellars() {}
void StopVoiceCue() {}

// ClearSystemShips, CreateShipNearPlayer
void ClearSystemShips(int16_t, int16_t) {}
int16_t CreateShipNearPlayer(int16_t, int16_t) { return -1; }

// PopulateSystem, CreateAsteroidField
void PopulateSystem(int16_t, bool) {}
void CreateAsteroidField() {}

// SyncOutfitsFromWeapons
void SyncOutfitsFromWeapons() {}

int16_t DriftPercentages[kDriftValueCount];
