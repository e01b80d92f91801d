// The hired escorts' daily pay, and their sale and upgrade at a shipyard.
// Game thread only.
#pragma once

#include <cstdint>

// days times: each hired escort following the player is paid 1% of its class
// price, or leaves (with its share of the cargo) when the cash falls short.
void PayEscorts(int16_t days);

// On landing at a shipyard: the escorts marked for sale are sold, those marked
// for upgrade take their class's upgrade while the cash allows, and every
// hired escort is refitted; each two escorts traded cost a day. Then one day
// of pay.
void ProcessEscortSales();
