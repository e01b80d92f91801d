#include "game/player/Disasters.h"

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/missions/Parser.h"
#include "game/player/Util.h"
#include "platform/Forbidden.h"

namespace {

constexpr int16_t kRandomStellar = -1;
// Stellars with this flag never host a random disaster.
constexpr uint32_t kStellarNoDisaster = 0x00000020;

bool HostsRandomDisaster(int i) { return StellarAt(i).active && (StellarAt(i).flags & kStellarNoDisaster) == 0; }

// The draw repeats until a stellar qualifies, so it is only begun when one
// does: without one the disaster does not start and nothing is drawn.
int16_t DrawDisasterStellar()
{
    bool any = false;
    for (int i = 0; i < kStellarCount && !any; ++i) any = HostsRandomDisaster(i);
    if (!any) return -1;
    int16_t s = 0;
    do {
        s = RandomInt(kStellarCount);
    } while (!HostsRandomDisaster(s));
    return s;
}

void StartDisaster(Disaster& d)
{
    const int32_t configured = d.configuredStellar;
    if (configured >= kFirstRecordID && configured < kFirstRecordID + kStellarCount) {
        d.stellar = static_cast<int16_t>(configured - kFirstRecordID);
    } else if (configured == kRandomStellar) {
        const int16_t s = DrawDisasterStellar();
        if (s < 0) return;
        d.stellar = s;
    } else {
        return;
    }
    d.remaining = d.duration;
}

}  // namespace

void DailyDisasterPass()
{
    for (int i = 0; i < kDisasterCount; ++i) {
        Disaster& d = Disasters[i];
        if (!d.active) {
            d.stellar = -1;
            d.remaining = -1;
        } else if (d.remaining > 0) {
            --d.remaining;
        } else if (RandomInt(100) + 1 <= d.chance && TestControlBits(d.startTest)) {
            StartDisaster(d);
        }
    }
}
