// The weighted random choices made when ships are created, and the per-ship
// draws that go with them. Each draws exactly once from RandomInt (none when
// nothing can be chosen). Game thread only.
#pragma once

#include <cstdint>

struct DudeType;
struct StarSystem;

// An entry 0..15 of the dude's classes, by weight, among the entries whose
// class may appear (any class with anyClass); -1 when no weight is left.
int16_t PickDudeShipClass(const DudeType& dude, bool anyClass);
// An entry 0..7 of the star's dudes, by weight; -1 when none.
int16_t PickSystemDude(const StarSystem& star);
// A fleet index among the star's first fleetCount fleets that exist and
// may appear now, by weight; -1 when none.
int16_t PickSystemFleet(const StarSystem& star);

// The class's size factor, spread evenly from 1 - s/100 to 1 + s/100 for the
// class's scale spread s.
float RandomClassScale(int16_t shipClass);

// Whether a ship that is being created may use its afterburner in a fight:
// never while it leads a formation; else by its class's flags, and for
// classes that leave it to chance, the more likely the higher the player's
// combat rating.
bool DecideShipTrait(int16_t slot);
