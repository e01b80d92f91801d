// The fighters the player's bays carry. Game thread only.
#pragma once

#include <cstdint>

// Whether the player may take one more fighter of the class. With outfit and
// bay both -1 the bay is the player's first one for that class (or for a
// class with the same sprites) and the outfit the last sold ammunition for
// it; with only one of them given, false. Fighters out in flight count as
// carried.
bool CanCarryMoreFighters(int16_t fighterClass, int16_t outfit, int16_t bay);
// The fighters of the bay the ammunition outfit feeds: those in flight when
// any are, else those in the player's first bay of that class that holds some.
int16_t CountFightersOfBay(int16_t outfit);
