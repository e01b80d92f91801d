/*
 * Reads a stellar's strength fields and changes nothing; a strength of exactly 0 without a
 * countdown is not destroyed.
 */
#include "game/player/StellarStatus.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "platform/Forbidden.h"

bool StellarIsDestroyed(int16_t stellar)
{
    if (stellar < 0 || stellar >= kStellarCount) return false;
    const Stellar& s = StellarAt(stellar);
    return s.maxStrength > 0 && (s.strength < 0 || s.regenCountdown > 0);
}
