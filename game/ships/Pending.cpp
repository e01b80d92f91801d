// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/ships/Pending.h"

#include "game/data/RecordTables.h"

#include "platform/Forbidden.h"

namespace {

const ShipClass& ClassOf(int16_t slot) { return ShipClasses[Ships[slot].shipClass]; }

}  // namespace

// GetMaxShield, GetMaxArmor, GetMaxFuel
float GetMaxShield(int16_t slot) { return static_cast<float>(ClassOf(slot).maxShield); }
float GetMaxArmor(int16_t slot) { return static_cast<float>(ClassOf(slot).maxArmour); }
int32_t GetMaxFuel(int16_t slot) { return ClassOf(slot).fuel; }

// DrawBeamGlowCallback, DrawBeamsCallback
void DrawBeamGlowCallback(SpriteWorld*) {}
void DrawBeamsCallback(SpriteWorld*) {}

// WorldPostEraseHook, WorldPostDrawHook
void WorldPostEraseHook(SpriteWorld*) {}
void WorldPostDrawHook(SpriteWorld*) {}
