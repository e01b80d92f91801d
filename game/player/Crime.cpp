// The spread of a crime over the legal records and the ranks it costs.
#include "game/player/Crime.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Governments.h"
#include "game/player/Ranks.h"
#include "game/player/Systems.h"
#include "game/player/VisitedSystems.h"
#include "platform/Forbidden.h"

namespace {

constexpr int kCrimeKinds = 5;
constexpr float kRecordLimit = 32000.0f;
// Applied once per link outward. A penalty of 10 under one government weighs 10, 6.5, 4.2, 2.7,
// 1.8 and 1.2 on successive systems; the next weight, 0.75, is below 1 and ends that branch.
constexpr float kSpreadFactor = 0.65f;
// The loader builds chains in index order, but a broken one must not loop.
constexpr int kChainSteps = kSystemCount;
constexpr uint16_t kGovtFlagHalfWithoutVictim = 0x0002;
constexpr uint16_t kRankKeptAlways = 0x0008;
constexpr uint16_t kRankLostOnAnyCrime = 0x0040;
constexpr uint16_t kRankLostOnViolence = 0x0004;

// A government outside the table carries no penalty. kind is used as an index unchecked, so it
// must already be in range; CommitCrime lets only 0 to 4 through.
float Penalty(int16_t g, int16_t kind) { return GovernmentInTable(g) ? Governments[g].crimePenalty[kind] : 0.0f; }

// The weight of the crime in a system governed by m, before the factor.
float CrimeWeight(int16_t m, int16_t offended, int16_t kind)
{
    // A system without a valid government still reacts, at a reduced weight. A negative result
    // raises the record instead of lowering it.
    if (m < 0 || m >= kGovernmentCount) {
        if (offended == -1) return 0.5f * Penalty(0, kind);
        if (GovernmentHasFlag(offended, kGovtFlagAttacksAll)) return -0.5f * Penalty(offended, kind);
        return 0.25f * Penalty(offended, kind);
    }
    if (m == offended) return Penalty(offended, kind);
    if (offended == -1) {
        if (GovernmentHasFlag(m, kGovtFlagAttacksAll)) return -0.5f * Penalty(m, kind);
        if (GovernmentHasFlag(m, kGovtFlagHalfWithoutVictim)) return 0.5f * Penalty(m, kind);
        return 0.0f;
    }
    // A government not allied with the offended one rewards the crime by half its own penalty: 20
    // gives -10, so at factor 1 the record rises by 10. An ally charges the offended government's
    // full penalty.
    if (!GovtsAllied(m, offended) || GovtsEnemies(m, offended)) return -0.5f * Penalty(m, kind);
    return Penalty(offended, kind);
}

int16_t LoweredRecord(int16_t record, float v)
{
    const float lowered = static_cast<float>(record) - v;
    if (v > 0.0f && lowered < -kRecordLimit) return -32000;
    if (v <= 0.0f && lowered > kRecordLimit) return 32000;
    // The fraction is dropped toward zero: record 10 less 2.5 is stored as 7, and -10 less 2.5 as
    // -12. The clamp comes before the cast, so the value fits 16 bits.
    return static_cast<int16_t>(std::clamp(std::trunc(lowered), -kRecordLimit, kRecordLimit));
}

bool InMap(int16_t s) { return s >= 0 && s < kSystemCount; }

// Every rank allied with the offended government that the crime costs.
void LoseRanks(int16_t offended, int16_t kind)
{
    for (int16_t i = 0; i < kRankCount; ++i) {
        const Rank& rank = Ranks[i];
        if (!rank.defined || !rank.active || (rank.flags & kRankKeptAlways) != 0) continue;
        if (!GovtsAllied(offended, rank.government)) continue;
        const bool violent = kind == 1 || kind == 3;
        if ((rank.flags & kRankLostOnAnyCrime) != 0 || ((rank.flags & kRankLostOnViolence) != 0 && violent))
            DeactivateRank(i);
    }
}

}  // namespace

void SpreadCrime(int16_t systemIndex, int16_t offended, int16_t kind, float factor)
{
    // The visited marks end the recursion on a map full of cycles, so they must be cleared before
    // the first call. The walk is depth first: a system takes the weight of the first path that
    // reaches it.
    if (!InMap(systemIndex) || VisitedSystems[systemIndex] != 0) return;
    VisitedSystems[systemIndex] = 1;
    const int16_t base = SystemAt(systemIndex).baseSystem;
    bool changed = false;
    int16_t c = base == -1 ? systemIndex : base;
    for (int steps = 0; InMap(c) && steps < kChainSteps; ++steps, c = SystemAt(c).nextEquivalent) {
        // Marked even when inactive or barely touched, so that no link leads back into this chain.
        VisitedSystems[c] = 1;
        if (!SystemAt(c).active) continue;
        const float v = CrimeWeight(SystemAt(c).government, offended, kind) * factor;
        if (v < 1.0f && v > -1.0f) continue;
        PlayerLegalRecord[c] = LoweredRecord(PlayerLegalRecord[c], v);
        changed = true;
    }
    if (!changed) return;
    // Only the links of the system passed in are followed, not those of its equivalents.
    for (int16_t link : SystemAt(systemIndex).links) {
        if (link != -1) SpreadCrime(GetBaseSystem(link), offended, kind, factor * kSpreadFactor);
    }
}

void CommitCrime(int16_t systemIndex, int16_t offended, int16_t kind, int16_t missionSlot)
{
    if (GovernmentHasFlag(offended, kGovtFlagNeutral)) return;
    ClearVisitedSystems();
    if (missionSlot != -1) return;
    // Only the kinds the governments carry a penalty for.
    if (kind < 0 || kind >= kCrimeKinds) return;
    SpreadCrime(systemIndex, offended, kind, 1.0f);
    // Ranks are judged apart from the records and can be lost even when no record changed.
    LoseRanks(offended, kind);
}
