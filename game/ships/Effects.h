// The combat effects that are neither ships nor shots: explosions (alone or
// in clusters, with their sound), smoke puffs, debris particles and pods.
// Each pool entry owns one pooled sprite; the add functions take the first
// free entry and drop the effect when none is free, and one display routine
// per pool shows and advances the entries every frame (drawing without
// advancing while DisplayOnlyPass is set).
//
// Game thread only.
#pragma once

#include <cstdint>

struct ShipObject;

// Kinds 0..63: one explosion of that row; 1000..1063: a cluster of size
// around row kind - 1000; any other kind does nothing. The sound plays at the
// point even when the pool is full.
void CreateExplosion(float x, float y, int16_t kind, int16_t size, bool sound);
// Takes an explosion entry that shows after delay frame steps. The third
// argument is not read (callers pass -1). A row whose graphic has no loaded
// master shows nothing.
void AddExplosionEffect(float x, float y, int16_t unused, int16_t kind, int16_t delay);
// Takes a smoke entry drawn with the smoke graphic's master; nothing while
// the effects-off preference is set or when that master does not exist.
void AddSmokeEffect(float x, float y, int16_t kind, int16_t graphic);
// Emits count particles around (x, y): speed varied by spread percent, life
// between the two bounds, start scattered within radius.
void SpawnDebris(int16_t x, int16_t y, float speed, int16_t spread, int16_t lifeMin, int16_t lifeMax, uint32_t colour,
                 int16_t fadeMode, int16_t count, int16_t radius);
// Throws one pod off the ship, drawn from the pod class's hull frames.
void AddPodEffect(const ShipObject& ship);

// One pass over each pool.
void DrawExplosions();
void DrawSparks();
void DrawTrails();
