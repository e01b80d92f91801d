// What the player's fleet costs and earns each day, as the dossier shows it.
#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/screens/PlayerInfoPanes.h"

#include "platform/Forbidden.h"

namespace {

// An escort costs a hundredth of its class price a day: a price of 25000 makes 250.
constexpr double kDailyPayFactor = 0.01;

// The escort must follow slot 0, the player. One that belongs to a mission whose ships escort the
// player is not paid.
bool PaidEscort(const ShipObject& s)
{
    if (s.active == 0 || s.leader != 0 || s.hiredEscort == 0) return false;
    return s.missionSlot == -1 || !MissionShipEscortsPlayer(s.missionSlot);
}

int64_t EscortPay()
{
    int64_t pay = 0;
    if (Ships == nullptr || ShipClasses == nullptr) return 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& s = Ships[slot];
        if (!PaidEscort(s) || !ShipClassInTable(s.shipClass)) continue;
        // The running total is cut after each ship, not once at the end: two ships priced 150 give
        // 1, then 2, rather than 3.
        pay = static_cast<int64_t>(
            std::trunc(static_cast<double>(pay) + ShipClasses[s.shipClass].price * kDailyPayFactor));
    }
    return pay;
}

int64_t Tribute()
{
    int64_t income = 0;
    if (Stellars == nullptr) return 0;
    for (int16_t p = 0; p < kStellarCount; ++p) {
        const Stellar& s = StellarAt(p);
        // Counts dominated stellars whose system is in the table, active and defined.
        if (s.active == 0 || s.dominated == 0 || !SystemInTable(s.systemIndex)) continue;
        const StarSystem& place = SystemAt(s.systemIndex);
        if (place.active != 0 && place.defined != 0) income += s.tribute;
    }
    return income;
}

int64_t Salaries()
{
    int64_t income = 0;
    if (Ranks == nullptr || !ShipSlotInTable(0)) return 0;
    const int32_t cash = Ships[0].credits;
    for (int16_t r = 0; r < kRankCount; ++r) {
        const Rank& rank = Ranks[r];
        if (rank.active == 0 || rank.defined == 0 || rank.salary == 0) continue;
        // The cap is on the player's cash, not on the salary: with a cap of 1000, 999 credits earn
        // it in full and 1000 earn nothing. A cap of 0 or less means no limit.
        if (rank.salaryCap <= 0 || cash < rank.salaryCap) income += rank.salary;
    }
    return income;
}

}  // namespace

Upkeep DailyUpkeep()
{
    Upkeep upkeep{EscortPay(), Tribute() + Salaries()};
    if (upkeep.income < 0) {
        // Pay must take over the loss before income is cleared: pay 100 and income -50 become 150
        // and 0.
        upkeep.pay -= upkeep.income;
        upkeep.income = 0;
    }
    return upkeep;
}
