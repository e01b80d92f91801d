#include "game/player/GateExits.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/player/ShipState.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLinkDraw = 8;

// A link leads somewhere when it names a stellar whose system is in effect
// or has a variant that is.
bool LeadsSomewhere(int16_t stellar)
{
    return StellarInTable(stellar) && GetActiveEquivalentSystem(SystemOfGate(stellar)) >= 0;
}

bool HasLinkThatLeads(int16_t stellar)
{
    for (int16_t link : StellarAt(stellar).gateLinks)
        if (LeadsSomewhere(link)) return true;
    return false;
}

// An active wormhole other than w in a system other than the player's.
bool IsOtherWormhole(int16_t stellar, int16_t w, int16_t here)
{
    if (stellar == w || !StellarInTable(stellar)) return false;
    const Stellar& s = StellarAt(stellar);
    const int16_t place = SystemOfGate(stellar);
    return s.active != 0 && (s.flags2 & kWormholeStellar) != 0 && place >= 0 && place != here;
}

bool IsWormholeCandidate(int16_t stellar, int16_t w, int16_t here)
{
    return IsOtherWormhole(stellar, w, here) && CountGateDestinations(stellar) == 0 &&
           GetActiveEquivalentSystem(SystemOfGate(stellar)) >= 0;
}

bool HasWormholeCandidate(int16_t w, int16_t here)
{
    for (int16_t s = 0; s < kStellarCount; ++s)
        if (IsWormholeCandidate(s, w, here)) return true;
    return false;
}

int16_t DrawOtherWormhole(int16_t w, int16_t here)
{
    int16_t s;
    do {
        s = RandomInt(kStellarCount);
    } while (!IsOtherWormhole(s, w, here));
    return s;
}

// A link that does not lead anywhere is drawn again, like an empty one:
// when every link leads somewhere the draws are those of the empty ones alone.
int16_t DrawLink(int16_t w)
{
    int16_t link;
    do {
        link = StellarAt(w).gateLinks[RandomInt(kLinkDraw)];
    } while (!LeadsSomewhere(link));
    return link;
}

}  // namespace

int16_t SystemOfGate(int16_t stellar)
{
    if (!StellarInTable(stellar)) return -1;
    const int16_t own = StellarAt(stellar).systemIndex;
    return SystemInTable(own) ? own : FindSystemOfStellar(stellar);
}

int16_t FindGateExit(int16_t gate, int16_t chosenSystem)
{
    if (!StellarInTable(gate) || !SystemInTable(chosenSystem)) return -1;
    for (int16_t link : StellarAt(gate).gateLinks) {
        if (StellarInTable(link) && GetActiveEquivalentSystem(SystemOfGate(link)) == chosenSystem) return link;
    }
    return -1;
}

WormholeExit PickWormholeExit(int16_t wormhole)
{
    if (!StellarInTable(wormhole)) return {-1, -1};
    const int16_t here = GetCurrentSystem();
    if (CountGateDestinations(wormhole) == 0) {
        if (!HasWormholeCandidate(wormhole, here)) return {-1, -1};
        const int16_t drawn = DrawOtherWormhole(wormhole, here);
        if (IsWormholeCandidate(drawn, wormhole, here)) return {drawn, SystemOfGate(drawn)};
        return {wormhole, here};
    }
    if (!HasLinkThatLeads(wormhole)) return {-1, -1};
    const int16_t link = DrawLink(wormhole);
    return {link, SystemOfGate(link)};
}
