// One game day. The order of the passes is fixed: each draws from RandomInt
// in turn, so a seeded run repeats day by day.
#include "game/player/Calendar.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/flow/DebugLog.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/Parser.h"
#include "game/player/Crons.h"
#include "game/player/Disasters.h"
#include "game/player/GameDate.h"
#include "game/player/Ranks.h"
#include "game/player/StellarStatus.h"
#include "game/player/Tribute.h"
#include "game/player/Util.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kDefenceRegrowthOdds = 450;
constexpr int16_t kDefenceSettingWave = 1000;

// There is no century exception, so 2100 has 29 days in February. A month outside 1 to 12 counts
// as 31 days.
int16_t MonthLength(const GameDate& date)
{
    switch (date.month) {
        case 2: return date.year % 4 != 0 ? 28 : 29;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

// Settings above 1000 carry the limit in their remainder: 3012 gives a limit of 12, while exactly
// 1000 stays 1000. The random draw is made only while the count is below the limit, so moving it
// ahead of that test would shift every later draw of a seeded run.
void RegrowDefence(Stellar& s)
{
    int16_t limit = s.defenceSetting;
    if (limit > kDefenceSettingWave) limit %= kDefenceSettingWave;
    if (s.defenceCount < limit && RandomInt(kDefenceRegrowthOdds) == 0) ++s.defenceCount;
}

// Called for a destroyed stellar. Negative regenDays pins the countdown at 1, so it never runs
// out. Otherwise a countdown of 3 becomes 2, then 1, and on the third day the stellar regenerates.
// A countdown still at -1 regenerates on the first call.
void Regenerate(int16_t i)
{
    Stellar& s = StellarAt(i);
    if (s.regenDays < 0) {
        s.regenCountdown = 1;
        return;
    }
    if (--s.regenCountdown > 0) return;
    s.regenCountdown = -1;
    s.strength = s.maxStrength;
    DebugLogControlBitTest("regenerating stellar", s.name, 1, i + kFirstRecordID, s.onRegenerate);
    // Runs last, so the control bits take effect with the strength already restored.
    SetControlBits(s.onRegenerate);
}

void StellarDailyPass()
{
    for (int16_t i = 0; i < kStellarCount; ++i) {
        Stellar& s = StellarAt(i);
        if (!s.active) continue;
        s.dailyTotal = 0;
        s.dailyCount = 0;
        if (s.dominated) RegrowDefence(s);
        if (StellarIsDestroyed(i)) {
            Regenerate(i);
        } else {
            // An intact stellar starts each day at full strength with its countdown cleared to -1.
            s.strength = s.maxStrength;
            s.regenCountdown = -1;
        }
    }
}

void SystemDailyPass()
{
    for (int i = 0; i < kSystemCount; ++i) {
        StarSystem& s = SystemAt(i);
        if (s.active && s.dailyCounter > 0) --s.dailyCounter;
    }
}

// Rolls are shifted by one to start at 1 rather than 0. Both rolls of a class are drawn together
// before the next class, and outfits come last; changing this changes seeded results.
void DailyRolls()
{
    for (int i = 0; i < kShipClassCount; ++i) {
        ShipClasses[i].hireRoll = static_cast<int16_t>(RandomInt(100) + 1);
        ShipClasses[i].shipyardRoll = static_cast<int16_t>(RandomInt(100) + 1);
    }
    for (int i = 0; i < kOutfitCount; ++i) Outfits[i].dailyRoll = static_cast<int16_t>(RandomInt(100) + 1);
}

}  // namespace

int16_t AdvanceDate(GameDate* date)
{
    // Taken before the step, because the rollover test and the return value both need the old
    // month. From 31 December the day becomes 32, then 1, the month 13, then 1, and the year goes
    // up.
    const int16_t length = MonthLength(*date);
    if (++date->day > length) {
        date->day = 1;
        if (++date->month > 12) {
            date->month = 1;
            ++date->year;
        }
    }
    return length;
}

void NewDay()
{
    // The date moves first, so passes that read CurrentGameDate see the new day.
    AdvanceDate(&CurrentGameDate);
    DailyCronPass();
    CountDownMissionDays();
    CollectTribute();
    DailyDisasterPass();
    StellarDailyPass();
    SystemDailyPass();
    PayRankSalaries();
    DailyRolls();
}
