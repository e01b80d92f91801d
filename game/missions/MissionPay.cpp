// What a mission pays: credits, a share of them, or legal records cleared in
// a government's systems.
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Credits.h"
#include "game/player/Governments.h"

#include "platform/Forbidden.h"

namespace {

// Each clear code is a range base plus 128, the first government ID, so subtracting it gives the
// zero-based government index: pay code -10130 has magnitude 10130 and clears records in systems
// of government 2.
constexpr int32_t kClearOwn = 10128;
constexpr int32_t kClearAllied = 20128;
constexpr int32_t kClearSameClass = 30128;
constexpr int32_t kShareBase = 40000;

// Positive records are left alone, so clearing never costs the player good standing.
template <typename Matches>
void ClearNegativeRecords(Matches matches)
{
    for (int16_t s = 0; s < kSystemCount; ++s)
        if (PlayerLegalRecord[s] < 0 && matches(SystemAt(s).government)) PlayerLegalRecord[s] = 0;
}

}  // namespace

void ApplyMissionPay(int32_t payCode)
{
    if (payCode >= 1) {
        ChangePlayerCredits(payCode);
        return;
    }
    // Negated in 64 bits first, because the lowest int32_t has no positive counterpart; the capped
    // magnitude, like 0, falls in no range below and pays nothing.
    const int32_t magnitude = -static_cast<int64_t>(payCode) > INT32_MAX ? INT32_MAX : -payCode;
    const auto govt = [magnitude](int32_t base) { return static_cast<int16_t>(magnitude - base); };
    if (magnitude >= 10000 && magnitude <= 19999) {
        const int16_t g = govt(kClearOwn);
        ClearNegativeRecords([g](int16_t h) { return h == g; });
    } else if (magnitude >= 20000 && magnitude <= 29999) {
        const int16_t g = govt(kClearAllied);
        ClearNegativeRecords([g](int16_t h) { return GovtsAllied(h, g); });
    } else if (magnitude >= 30000 && magnitude <= 39999) {
        const int16_t g = govt(kClearSameClass);
        ClearNegativeRecords([g](int16_t h) { return GovtsSameClass(h, g); });
    } else if (magnitude >= 40001 && magnitude <= 40099) {
        // This takes credits away: code -40025 with 1000 credits gives a share of 250, leaves 750
        // and changes the balance by -250. With 99 credits and code -40050, 49.5 is cut to 49, so
        // 50 go.
        const int32_t credits = Ships[0].credits;
        const double share = static_cast<double>(credits) * (magnitude - kShareBase) * 0.01;
        // What is left is cut to whole credits.
        const auto left = static_cast<int32_t>(static_cast<double>(credits) - share);
        ChangePlayerCredits(int64_t{left} - credits);
    }
}
