// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "platform/Forbidden.h"

// DrawBeamGlowCallback, DrawBeamsCallback
void DrawBeamGlowCallback(SpriteWorld*) {}
void DrawBeamsCallback(SpriteWorld*) {}

// HandleBeams
void HandleBeams(bool) {}

// EraseBeams
void EraseBeams(SpriteWorld*) {}

// CreateBeam
void CreateBeam(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
