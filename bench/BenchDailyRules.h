// The daily rules at the tables' full capacity, for the benchmarks that pass
// days: crons of every kind (some with date windows, holdoffs or
// requirements), running disasters, held ranks with salaries and owned
// outfits. The tables must exist.
#pragma once

#include "game/data/RecordTables.h"

inline void FillDailyRules()
{
    for (int i = 0; i < kCronCount; ++i) {
        Cron& c = Crons[i];
        c.defined = 1;
        c.chance = static_cast<int16_t>(i % 20);
        c.duration = static_cast<int16_t>(i % 9);
        c.preHoldoff = static_cast<int16_t>(i % 4 == 0 ? 2 : 0);
        c.postHoldoff = static_cast<int16_t>(i % 5 == 0 ? 3 : 0);
        if (i % 3 == 0) {
            c.firstMonth = 3;
            c.lastMonth = 10;
        }
        if (i % 8 == 0) c.requireBits[0] = 1u << (i % 32);
        c.contributeBits[0] = 1u << ((i + 7) % 32);
    }
    for (int i = 0; i < kDisasterCount; ++i) {
        Disasters[i].active = 1;
        Disasters[i].configuredStellar = static_cast<int16_t>(i % 2 == 0 ? kFirstRecordID + i : -1);
        Disasters[i].chance = 5;
        Disasters[i].duration = 4;
    }
    for (int i = 0; i < kRankCount; ++i) {
        Ranks[i].defined = Ranks[i].active = i % 2 == 0 ? 1 : 0;
        Ranks[i].salary = 1;
    }
    for (int i = 0; i < kOutfitCount; i += 7) PlayerOutfitCounts[i] = 1;
}
