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
