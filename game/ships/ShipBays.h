// The bays a ship carries: escape pods, its class's fighters, and what lets
// the player eject. Game thread only; a slot outside the table has none.
#pragma once

#include <cstdint>

// The first bay weapon of the ship with ammunition whose launched class is a
// loaded pod class; -1 none.
int16_t GetPodBayWeapon(int16_t slot);
bool ShipHasPodBay(int16_t slot);
// The class that pod bay launches; -1 none.
int16_t GetPodBayClass(int16_t slot);
// The ship's class names a bay class and the ship carries a loaded bay, with
// ammunition, that launches exactly that class.
bool ShipHasClassBay(int16_t slot);
// The player owns an ejection outfit, or the ship has a pod bay.
bool ShipCanEject(int16_t slot);
