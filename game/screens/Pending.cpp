// Calls into parts of the game that are not built yet. Each body does nothing
// or returns the "none" value until its module replaces it.

#include "game/screens/Pending.h"

#include "platform/Forbidden.h"

// ClearScreenSelections
void ClearScreenSelections() {}

// DoMissionInfoDialog
void DoMissionInfoDialog() {}

