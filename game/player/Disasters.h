// Disasters starting and running down, one day at a time. How a running
// disaster moves prices is the commodity exchange's. Game thread only.
#pragma once

// Each loaded, idle disaster may start (its chance and enable test), with its
// stellar, a random stellar that can take it, or none.
void DailyDisasterPass();
