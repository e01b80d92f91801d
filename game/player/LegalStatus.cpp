/*
 * Turns the player's per-system legal record and the kill score into small level numbers, and
 * those levels into name texts that are copied or drawn. The draw functions call the text
 * functions, which call the level functions, so a level must stay a valid index into its name
 * table. InitLegalStatus prepares the records and the dominated flags that the level lookup later
 * reads.
 */
#include "game/player/LegalStatus.h"

#include <algorithm>
#include <cstring>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/Governments.h"
#include "game/player/Systems.h"
#include "toolbox/Description.h"
#include "toolbox/Fonts.h"
#include "toolbox/Strings.h"
#include "platform/Forbidden.h"

int32_t KillScore = 0;

namespace {

// The same bit value as the constant below but tested in a different word: this one in flags2, the
// other in flags.
constexpr uint16_t kStellarDominated = 0x20;
constexpr uint32_t kStellarUnlisted = 0x20;
constexpr int kStatusStellars = 3;
constexpr int16_t kHostileLevel = 0;
constexpr int16_t kHostileListID = 2002;
constexpr int16_t kHostileIndex = 396;

// The legal level from the record alone, with the government's tolerance t as
// the unit; the multiples are taken in 32 bits.
int16_t RecordLevel(int32_t r, int32_t t)
{
    if (r == 0) return 1;
    if (r < 0) {
        // Each multiple the record lies beyond adds one level, and the first one it does not reach
        // ends the loop. With t = 10, a record of -50 is below -10 and -40 but not -160, so the
        // level is 4; seven multiples cap it at 9.
        int16_t level = 2;
        for (int32_t multiple = 1; multiple <= 4096 && r < -multiple * t; multiple *= 4) ++level;
        return level;
    }
    // The same climb upward with five multiples, ending at 15. With t = 10, a record of 50 exceeds
    // 40 but not 160 and gives 11.
    int16_t level = 10;
    for (int32_t multiple = 4; multiple <= 1024 && r > multiple * t; multiple *= 4) ++level;
    return level;
}

// Levels 16 and 17: some, or all, of the first landable stellars are the
// player's; -1 when none is.
int16_t DominationLevel(const StarSystem& sys)
{
    int dominated = 0;
    int others = 0;
    for (int i = 0; i < kStatusStellars; ++i) {
        const int16_t s = sys.stellars[i];
        if (s < 0 || s >= kStellarCount) continue;
        const Stellar& stellar = StellarAt(s);
        // An inactive, unlisted or unlandable stellar counts on neither side, so it cannot hold
        // the system back from level 17.
        if (!stellar.active || (stellar.flags & kStellarUnlisted) != 0 || !StellarIsLandable(s)) continue;
        ++(stellar.dominated ? dominated : others);
    }
    if (dominated == 0) return -1;
    return others == 0 ? 17 : 16;
}

}  // namespace

int16_t InitialLegalRecord(int16_t systemIndex)
{
    // A system not reached yet has no government: the passes over every
    // system leave it unreached.
    if (systemIndex >= SystemsReached) return 0;
    const int16_t government = SystemAt(systemIndex).government;
    if (government < 0 || government >= kGovernmentCount) return 0;
    return Governments[government].initialRecord;
}

void RefreshDominatedFlags()
{
    // A stellar not reached yet is not dominated.
    for (int i = 0; i < StellarsReached; ++i) StellarAt(i).dominated = (StellarAt(i).flags2 & kStellarDominated) != 0;
}

void InitLegalStatus(bool resetKills)
{
    if (resetKills) KillScore = 0;
    // Taking the larger value also lifts a bad record: -20 with an initial record of 0 becomes 0,
    // while 50 with an initial 10 stays 50.
    for (int16_t i = 0; i < kSystemCount; ++i)
        PlayerLegalRecord[i] = std::max(PlayerLegalRecord[i], InitialLegalRecord(i));
    RefreshDominatedFlags();
}

int16_t LegalStatusLevel(int16_t systemIndex)
{
    if (systemIndex < 0 || systemIndex >= kSystemCount) return 1;
    const StarSystem& sys = SystemAt(systemIndex);
    const int16_t g = sys.government;
    const bool known = GovernmentInTable(g);
    // A system without a government in the table borrows the tolerance of government 0, so its
    // record still yields a level.
    const int16_t level = RecordLevel(PlayerLegalRecord[systemIndex], Governments[known ? g : 0].tolerance);
    // Tested before domination, so a government that attacks everyone stays hostile even where the
    // player owns the stellars.
    if (known && (Governments[g].flags & kGovtFlagAttacksAll) != 0) return kHostileLevel;
    const int16_t domination = DominationLevel(sys);
    return domination == -1 ? level : domination;
}

int16_t CombatRatingLevel(int32_t killScore)
{
    if (killScore <= 0) return 0;
    int16_t level = 1;
    // The threshold doubles from 100 to 25600, nine steps above level 1. A score of 250 passes 100
    // and 200 but not 400 and gives level 3.
    for (int32_t threshold = 100; threshold <= 25600 && killScore >= threshold; threshold *= 2) ++level;
    return level;
}

void GetLegalStatusText(int16_t systemIndex, uint8_t* text)
{
    const int16_t level = LegalStatusLevel(systemIndex);
    if (level == kHostileLevel)
        GetIndString(text, kHostileListID, kHostileIndex);
    else
        std::memcpy(text, LegalStatusNames[level], LegalStatusNames[level][0] + 1);
}

void GetCombatRatingText(uint8_t* text)
{
    const uint8_t* name = CombatRatingNames[CombatRatingLevel(KillScore)];
    std::memcpy(text, name, name[0] + 1);
}

void DrawLegalStatus(int16_t systemIndex)
{
    uint8_t text[256];
    GetLegalStatusText(systemIndex, text);
    DrawString(text);
}

void DrawCombatRating()
{
    uint8_t text[256];
    GetCombatRatingText(text);
    DrawString(text);
}
