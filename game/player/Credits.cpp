/*
 * Changes the player's cash, which lives in ship slot 0, through the saturating sum.
 */
#include "game/player/Credits.h"

#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"

#include "platform/Forbidden.h"

void ChangePlayerCredits(int64_t amount) { Ships[0].credits = SatAdd32(Ships[0].credits, amount); }
