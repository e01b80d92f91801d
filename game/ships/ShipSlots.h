// The 64-slot ship table's allocator. Slot 0 is the player's ship; creators
// take slots 1..63 and keep some free at the top of the table for ships that
// must still find room when traffic has filled the rest. Game thread only.
#pragma once

#include <cstdint>

// Slots a creator keeps free at the top of the table.
constexpr int16_t kTrafficSlotsFree = 8;   // traffic, fleets, mission ships, persons, fighters, escorts
constexpr int16_t kDefenderSlotsFree = 2;  // stellar defenders
constexpr int16_t kSwapSlotsFree = 1;      // the old ship left behind on a capture

// The first slot not in use among 1 .. 63 - |keep|, or -1.
int16_t FindFreeShipSlot(int16_t keep);

// Claims the first free slot among 1 .. 63 - |keep| for a ship of the system:
// every field back to its empty value (the heading and the sprites stay), the
// per-ship caches back to "recompute", class 0 with its derived values, then
// a temperament and a place within 750 of the centre. -1 when none is free.
int16_t AllocShipSlot(int16_t systemIndex, int16_t keep);

// The slot's fields as AllocShipSlot leaves them before any draw.
void ResetShipSlot(int16_t slot, int16_t systemIndex);

// The ship becomes one of the class: the class's death explosions, last
// frame set and fuel, then drawn in this order its size factor, its
// animation frame set and its animation phase. The class must be loaded.
void TakeShipClass(int16_t slot, int16_t shipClass);
