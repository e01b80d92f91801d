/*
 * Switches ranks on and off in the Ranks table and keeps CurrentRank in step with it. A gain or
 * loss can pass to DropRanks, which clears other ranks of the same government directly, so one
 * change never sets off a chain. Salaries are paid from the same active marks.
 */
#include "game/player/Ranks.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/player/Credits.h"
#include "platform/Forbidden.h"

int16_t CurrentRank = -1;

namespace {

constexpr uint16_t kRankDropsGovtOnGain = 0x0001;
constexpr uint16_t kRankDropsGovtOnLoss = 0x0002;
constexpr uint16_t kRankNeverDropped = 0x0008;
constexpr uint16_t kRankDropsLowerOnGain = 0x0010;
constexpr uint16_t kRankDropsLowerOnLoss = 0x0020;

bool InTable(int16_t rank) { return rank >= 0 && rank < kRankCount; }

// The other ranks of the government go without a log line and without their
// own rules.
void DropRanks(int16_t from, bool lowerOnly)
{
    const Rank& source = Ranks[from];
    for (int16_t i = 0; i < kRankCount; ++i) {
        Rank& r = Ranks[i];
        if (i == from || !r.defined || !r.active || r.government != source.government) continue;
        // Under lowerOnly a rank of equal weight is kept.
        if ((r.flags & kRankNeverDropped) != 0 || (lowerOnly && r.weight >= source.weight)) continue;
        r.active = 0;
        if (CurrentRank == i) CurrentRank = -1;
    }
}

}  // namespace

void ActivateRank(int16_t rank)
{
    if (!InTable(rank)) return;
    Rank& r = Ranks[rank];
    // Gaining a rank already held skips the side effects and only makes it the shown one.
    if (!r.active) {
        DebugLogString("activating rank ");
        DebugLogString(r.name);
        DebugLogString("\n");
        r.active = 1;
        if ((r.flags & kRankDropsGovtOnGain) != 0) DropRanks(rank, false);
        if ((r.flags & kRankDropsLowerOnGain) != 0) DropRanks(rank, true);
    }
    // Set after the drops, which may have cleared CurrentRank to -1.
    CurrentRank = rank;
}

void DeactivateRank(int16_t rank)
{
    if (!InTable(rank)) return;
    Rank& r = Ranks[rank];
    if (r.active) {
        DebugLogString("deactivating rank ");
        DebugLogString(r.name);
        DebugLogString("\n");
        r.active = 0;
        if ((r.flags & kRankDropsGovtOnLoss) != 0) DropRanks(rank, false);
        if ((r.flags & kRankDropsLowerOnLoss) != 0) DropRanks(rank, true);
    }
    if (CurrentRank == rank) CurrentRank = -1;
}

void PayRankSalaries()
{
    for (int i = 0; i < kRankCount; ++i) {
        const Rank& r = Ranks[i];
        if (!r.defined || !r.active || r.salary == 0) continue;
        // Read again for each rank, so earlier pay counts towards later caps. The cap is tested
        // before paying only: cash 4900, cap 5000 and salary 1000 end at 5900. A salary of -500
        // against cash of 300 takes 300.
        const int32_t cash = Ships[0].credits;
        // The pay leaves the player at 0 or more: a salary below 0 takes at
        // most what the player holds.
        if (cash < r.salaryCap || r.salaryCap <= 0) ChangePlayerCredits(std::max<int64_t>(r.salary, -int64_t{cash}));
    }
}
