// ResetUniverse: the world state a new game starts from.
#include <cstring>

#include "game/data/AITypes.h"
#include "game/data/ObjectInit.h"
#include "game/data/PilotStateHooks.h"
#include "game/data/RecordTables.h"
#include "game/data/WorldReset.h"
#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kStellarStartsDestroyed = 0x40;

void ResetStellar(Stellar& s)
{
    // With the bit clear the stellar starts at full strength and no countdown. With it set,
    // strength is -1 and the countdown takes regenDays: 30 stays 30, 0 stays 0, and a negative
    // value becomes 1.
    if ((s.flags2 & kStellarStartsDestroyed) == 0) {
        s.strength = s.maxStrength;
        s.regenCountdown = 0;
    } else {
        s.strength = -1;
        s.regenCountdown = s.regenDays < 0 ? int16_t{1} : s.regenDays;
    }
}

}  // namespace

void ResetDateAndSelections()
{
    const PilotStateHooks& pilot = GetPilotStateHooks();
    pilot.resetGameDate();
    pilot.resetPilotNames();
    pilot.clearScreenSelections();
}

void ResetStellarStates()
{
    GetPilotStateHooks().refreshDominatedFlags();
    for (int i = 0; i < kStellarCount; ++i) ResetStellar(StellarAt(i));
}

// Resets changing state only; the loaded definitions, such as maxStrength and regenDays, are read
// here and must already be in their tables.
void ResetUniverse()
{
    ForEachReachedPerson([](Person& p, int32_t) {
        // Persons with an AI type below kAITrader are passed over and keep their availability and
        // grudge.
        if (p.aiType < kAITrader) return;
        p.available = 1;
        p.grudge = 0;
    });
    ResetStellarStates();
    std::memset(ControlBits, 0, kControlBitCount);
    for (int i = 0; i < kDisasterCount; ++i) Disasters[i].remaining = 0;
    ClearBeams();
    ClearShots();
    // A box is emptied through its life value alone; its other fields stay.
    for (int i = 0; i < kCargoBoxCount; ++i) CargoBoxes[i].life = -2.0f;
    for (int i = 0; i < kNebulaCount; ++i) Nebulae[i].active = Nebulae[i].explored = 0;
    GetPilotStateHooks().initStarfield();
    ResetDateAndSelections();
}
