// Calls into parts of the game data that are not built yet. Each body does
// nothing or returns the "none" value until its module replaces it.

#include "game/data/Pending.h"

#include "platform/Forbidden.h"
