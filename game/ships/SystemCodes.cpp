/*
 * Tests one system against a code split into numeric bands, settling the plain index and ID bands
 * before the system's government is looked up.
 */
#include "game/ships/SystemCodes.h"

#include "game/data/RecordTables.h"
#include "game/player/Governments.h"

#include "platform/Forbidden.h"

bool SystemCodeMatches(int16_t code, int16_t systemIndex)
{
    // Matches even when systemIndex itself is out of range.
    if (code == -1) return true;
    if (systemIndex < 0 || systemIndex >= kSystemCount) return false;
    if (code >= 0 && code < kFirstRecordID) return code == systemIndex;
    if (code >= kFirstRecordID && code < 10000) return code - kFirstRecordID == systemIndex;
    // A system without a government fails here, so 20003 does not match it although government 3
    // is absent.
    const int16_t government = Systems[systemIndex].government;
    if (government < 0 || government >= kGovernmentCount) return false;
    if (code >= 10000 && code < 15000) return code - 10000 == government;
    if (code >= 15000 && code < 20000) return GovtsAllied(static_cast<int16_t>(code - 15000), government);
    if (code >= 20000 && code < 25000) return code - 20000 != government;
    if (code >= 25000 && code < 30000) return GovtsEnemies(static_cast<int16_t>(code - 25000), government);
    return false;
}
