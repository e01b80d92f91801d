// Creating cargo boxes: a collectable box where an asteroid broke, a box that
// nobody can pick up behind a ship, and the jettison of the player's whole
// hold. Their motion and drawing are DrawCargoBoxes'. Game thread only.
#pragma once

#include <cstdint>

// A box of one unit of the commodity (0..5, or 1000 + a special cargo) at the
// point, of the box kind's picture; nothing when all 64 boxes are live.
void DropCargoBox(float x, float y, int16_t commodity, int16_t kind);
// A box thrown out behind the ship in the slot.
void JettisonBox(int16_t slot);
// The player's commodities and special cargo, and with mission cargo also
// the cargo of every mission carried (which fails it), are thrown away; the
// player and each hired freighter throw boxes for their share unless the
// player is landed.
void JettisonCargo(bool withMissionCargo);
