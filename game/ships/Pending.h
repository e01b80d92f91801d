// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

struct Rect;
struct Sprite;
struct SpriteWorld;

// The ship's capacities from its class, its outfits and its pilot.
float GetMaxShield(int16_t slot);
int32_t GetMaxFuel(int16_t slot);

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

// The world's stellars take the states of the current system (active,
// dominated, graphics in use).
void UpdateStellarStates();
// The stellars' sprites placed and shown as their states say.
void DrawStellars();
// The voice cue that plays, cut off.
void StopVoiceCue();
// Removes the ships of the system; keepPlayer and keepEscorts say which stay.
void ClearSystemShips(int16_t keepPlayer, int16_t keepEscorts);
// Fills the system with its ships; refit also gives mission escorts the
// player's heading.
void PopulateSystem(int16_t system, bool refit);
// The current system's asteroids, made afresh.
void CreateAsteroidField();
// A ship of the class beside the player: its slot, or -1 when none was made.
int16_t CreateShipNearPlayer(int16_t shipClass, int16_t mission);

// The player's owned outfits follow the weapons of the ship.
void SyncOutfitsFromWeapons();

// The four drifting percentages of the voice cues, kept with the pilot.
constexpr int kDriftValueCount = 4;
extern int16_t DriftPercentages[kDriftValueCount];
