#include "game/player/ShipState.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

bool IsShipDestroyed(int16_t slot)
{
    if (Ships == nullptr || slot < 0 || slot >= kShipSlots) return false;
    const ShipObject& ship = Ships[slot];
    return ship.deathTimer > 0.0f || ship.armour <= 0.0f;
}

int16_t GetCurrentSystem() { return Ships != nullptr ? Ships[0].systemIndex : int16_t{-1}; }
