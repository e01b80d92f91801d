// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

struct Rect;
struct Sprite;
struct SpriteWorld;

// After-draw hooks of the stellar layer (beams drawn below the ships) and of
// the overlay layer (every other beam).
void DrawBeamGlowCallback(SpriteWorld* world);
void DrawBeamsCallback(SpriteWorld* world);
// The sprite world's post-erase and post-draw hooks: beams, overlays and
// particles.
void WorldPostEraseHook(SpriteWorld* world);
void WorldPostDrawHook(SpriteWorld* world);

// Collision procedures of the ship sprites (hit by a shot) and of the
// asteroid sprites.
void ShipShotCollide(Sprite* sprite, Sprite* other, Rect* overlap);
void ShotAsteroidCollide(Sprite* sprite, Sprite* other, Rect* overlap);

// The voice cue that plays, cut off.
void StopVoiceCue();
// The current system's asteroids, made afresh.
void CreateAsteroidField();

// The four drifting percentages of the voice cues, kept with the pilot.
constexpr int kDriftValueCount = 4;
extern int16_t DriftPercentages[kDriftValueCount];

// Copies the flight panels the sprite world drew over to the window.
void PostAnimate();
// The damage routine has shown its message for the present hit.
extern bool DamageMessageShown;

// The frame update's per-object handlers: a ship's sprites placed from its
// state, its simulation step, a shot's step, and the stellars destroyed.
void HandleShipDisplay(int16_t slot);
void HandleShip(int16_t slot);
void HandleShot(int16_t shot);
void HandleStellarDestruction();
// The frame update's chores of ships and combat.
void PlayVoiceCue();
void UpdateOverlayTimers();
void CountShotsAimedAt();
void UpdateAsteroidField(bool fromEdge);
// The frame update's effects handlers; beams last.
void DrawDoubleSpeedIndicator();
void DrawExplosions();
void DrawStarfield();
void DrawSparks();
void DrawCargoBoxes();
void DrawAsteroids();
void DrawStellarTargetBracket();
void DrawShipTargetBracket();
void DrawTrails();
void DrawHitFlash();
void HandleBeams(bool fullFrame);

// Set by DrawCargoBoxes while any cargo box exists: ships then collide with
// boxes.
extern bool CargoBoxesPresent;
// Set by the asteroid drawing during a step; the frame update clears it.
extern bool AsteroidsDrawn;

// Whether the shot may hit the ship.
bool ShotHitsShip(int16_t shot, int16_t slot);

// The navigation-map panel over the flight view: -1 inactive, 0 one last copy
// to the window, above 0 shown.
extern int16_t NavMapPanelCounter;

// What a breaking asteroid leaves: debris particles, an explosion, a cargo
// box and smaller asteroids.
void SpawnDebris(int16_t x, int16_t y, float speed, int16_t spread, int16_t lifeMin, int16_t lifeMax, uint32_t colour,
                 int16_t fadeMode, int16_t count, int16_t radius);
void CreateExplosion(float x, float y, int16_t kind, int16_t size, bool sound);
void DropCargoBox(float x, float y, int16_t commodity, int16_t kind);
void SpawnAsteroid(float x, float y, int16_t type);
// The flight view's overlays drawn over the world.
void DrawOverlays();
