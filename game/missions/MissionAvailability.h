// The availability place code of a mission definition (where it is offered)
// judged against the stellar landed on. Game thread only.
#pragma once

#include <cstdint>

// Whether the place code admits the stellar here (the player's system for
// the link codes); in flight every code does.
bool PlaceCodeMatches(int16_t code, int16_t here);
