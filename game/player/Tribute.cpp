#include "game/player/StatusBar.h"
#include "game/player/Tribute.h"

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Credits.h"
#include "platform/Forbidden.h"

namespace {

// Dominated from the start: it cannot be released and keeps no count.
constexpr uint16_t kStellarAlwaysDominated = 0x0020;

}  // namespace

// The day count reads the paying stellar's own flags: the player's navigation
// target is none during the days of a jump or a rescue.
void CollectTribute()
{
    for (int i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        if (!s.active || !s.dominated) continue;
        if ((s.flags2 & kStellarAlwaysDominated) == 0 && s.dominatedDays < INT16_MAX) ++s.dominatedDays;
        ChangePlayerCredits(s.tribute);
        CargoPanelDirty = true;
    }
}
