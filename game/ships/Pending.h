// Calls into ships and combat that are not built yet; their temporary bodies
// are in Pending.cpp.
#pragma once

struct SpriteWorld;

// After-draw hooks of the stellar layer (beams drawn below the ships) and of
// the overlay layer (every other beam).
void DrawBeamGlowCallback(SpriteWorld* world);
void DrawBeamsCallback(SpriteWorld* world);
// The sprite world's post-erase and post-draw hooks: beams, overlays and
// particles.
void WorldPostEraseHook(SpriteWorld* world);
void WorldPostDrawHook(SpriteWorld* world);
