// Dominated stellars paying the player. Game thread only.
#pragma once

// Each active, dominated stellar adds its tribute to the player's cash and,
// unless it was dominated from the start, counts one more day of paying.
void CollectTribute();
