#include "game/player/LegalStatus.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "platform/Forbidden.h"

int32_t KillScore = 0;

namespace {

constexpr uint16_t kStellarDominated = 0x20;

}  // namespace

int16_t InitialLegalRecord(int16_t systemIndex)
{
    const int16_t government = Systems[systemIndex].government;
    if (government < 0 || government >= kGovernmentCount) return 0;
    return Governments[government].initialRecord;
}

void RefreshDominatedFlags()
{
    for (int i = 0; i < kStellarCount; ++i) Stellars[i].dominated = (Stellars[i].flags2 & kStellarDominated) != 0;
}

void InitLegalStatus(bool resetKills)
{
    if (resetKills) KillScore = 0;
    for (int16_t i = 0; i < kSystemCount; ++i)
        PlayerLegalRecord[i] = std::max(PlayerLegalRecord[i], InitialLegalRecord(i));
    RefreshDominatedFlags();
}
