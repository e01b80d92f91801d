// The creators of AI ships from the universe data: a ship of a system's
// traffic, a ship of a given dude, a mission's special ship and an escort
// beside the player. Each takes its slot from the table's allocator and
// returns it, or -1 when no slot was free or no class could be had; a slot
// taken for a ship that could not be made is released. Game thread only.
#pragma once

#include <cstdint>

// The hyperspace state of a ship arriving by hyperspace.
constexpr float kHyperspaceArriving = -999.0f;
// A random ship of the system's dude list, placed at random, or beside the
// system's first stellar for a still guard (AI type 3, top speed 0).
int16_t CreateSystemDudeShip(int16_t systemIndex, int16_t keep);
// A ship of the dude: one of its classes that may appear now, or any of them
// with anyClass.
int16_t CreateShipFromDude(int16_t dude, int16_t systemIndex, int16_t keep, bool anyClass);
// The mission's special ship from the dude; wantedClass (-1 none) fixes the
// mission's class entry for a mission of one ship that asks for it. A ship of
// a mission whose ships are hostile (behaviour 0) attacks the player.
int16_t CreateShipForMission(int16_t dude, int16_t wantedClass, int16_t systemIndex, int16_t missionSlot);
// A hired escort of the class in the player's system: at the stellar, or
// 50..99 from the player when stellar is -1.
int16_t CreateShipNearPlayer(int16_t shipClass, int16_t stellar);

// The dude's AI type, or the class's own when the dude names none.
int16_t DudeAIType(int16_t dude, int16_t shipClass);
// Shield and armour at the class's capacities and the class's weapons with
// their ammunition.
void FitShipFromClass(int16_t slot);
// The ship arrives by hyperspace: the arrival distance plus 1000 from the
// centre in a random direction, facing the centre at speed 50, stamped now.
void PlaceHyperspaceArrival(int16_t slot);
