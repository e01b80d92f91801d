// The dialogs flight opens on the player's keys: hailing a ship or a
// stellar, boarding the target, and the escort-orders panel. Game thread
// only.
#pragma once

#include <cstdint>

// The hail of the ship in the slot (the escort dialog for one of the
// player's hired escorts).
void DoHailShip(int16_t slot);
// The hail of the stellar, the player's navigation target.
void HailPlanet(int16_t stellar);
// The boarding of the player's target ship.
void DoBoarding();
// The escort-orders panel redrawn into its frame.
void DrawEscortOrdersPanel();
