// Whom an armed stellar's defences fire on. Game thread only.
#pragma once

#include <cstdint>

// True when the stellar's defences may fire on the ship in the slot. The
// player and his escorts are judged by the player's legal record in his
// current system; other ships by their government's hostility. False for a
// slot or stellar outside the tables.
bool IsStellarHostile(int16_t slot, int16_t stellar);
