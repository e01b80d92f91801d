// The spaceport's refuelling. Game thread only.
#pragma once

// Fills the player's tank at one credit a unit, as far as the cash goes (free
// on a dominated stellar), and shows the fuel and cargo panels at once.
void RefuelAtSpaceport();
