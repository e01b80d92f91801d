// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

#include <cstdint>

struct SpriteWorld;

// After-draw hooks of the stellar layer (beams drawn below the ships) and of
// the overlay layer (every other beam).
void DrawBeamGlowCallback(SpriteWorld* world);
void DrawBeamsCallback(SpriteWorld* world);

// The frame update's beams, last of its handlers.
void HandleBeams(bool fullFrame);

// The beams' previous segments restored from the background frame, before
// the overlays are erased.
void EraseBeams(SpriteWorld* world);
// A beam of the weapon from the owner's ship; target kind 1 a shot, -1 a ship.
void CreateBeam(int16_t owner, int16_t target, int16_t weapon, int16_t bearing, int16_t mountPoint, int16_t targetKind);
