/*
 * Keeps the player's ship and pilot within their limits through small checks that the handler
 * calls one by one. No drawing is done here: a changed target, cargo or fuel value marks its
 * status bar panel dirty instead. The under-attack check remembers its last two answers between
 * calls, so that only a fresh attack sounds the alarm.
 */
#include "game/player/PlayerUpkeep.h"

#include <algorithm>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/player/Cargo.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightSounds.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/ships/FlightIndicators.h"
#include "game/ships/ShipCloak.h"

#include "platform/Forbidden.h"

bool AttackedLastCheck = false;
bool AttackedNow = false;

namespace {

constexpr uint16_t kAlarmPriority = 5;
constexpr int16_t kQuietVolume = 2;
constexpr int16_t kAlarmBlinks = 30;
constexpr uint16_t kBreakUpPriority = 15;
constexpr int16_t kJunkEvery = 250;
constexpr uint16_t kGrowingJunk = 0x0001;
constexpr uint16_t kDecayingJunk = 0x0002;

// Each junk type with the flag held in the hold changes by one unit.
void StepJunk(uint16_t flag, int16_t change)
{
    for (int j = 0; j < kJunkCount; ++j) {
        JunkType& junk = JunkTypes[j];
        // Junk grows only from a unit already held; a type at 0 stays at 0.
        if ((junk.flags & flag) == 0 || junk.held <= 0) continue;
        // Room is measured again before each unit, and the pass ends once none is left, so types
        // early in the table get the last space.
        if (change > 0 && GetFleetCargoSpace() - GetCargoUsed(0) <= 0) return;
        junk.held = static_cast<int16_t>(junk.held + change);
        CargoPanelDirty = true;
    }
}

// Only an unexplored system is raised to 1, so a higher value stays; an index outside the table is
// ignored.
void Explore(int16_t systemIndex)
{
    if (systemIndex >= 0 && systemIndex < kSystemCount && SystemAt(systemIndex).explored < 1)
        SystemAt(systemIndex).explored = 1;
}

}  // namespace

void DropLostTarget(ShipObject& ship)
{
    const int16_t t = ship.target;
    if (ship.targetMode != 1 || t == -1) return;
    // The range tests come first because the later ones index Ships with t.
    const bool lost = t < 0 || t >= kShipSlots || Ships[t].active == 0 || IsShipDestroyed(t) || AIIsEmerging(t) ||
                      (IsShipCloaked(t) && ShipHasCloak(t) && !CanSeeCloaked(0));
    if (!lost) return;
    ship.target = -1;
    TargetPanelDirty = true;
}

void CheckUnderAttack(const ShipObject& ship)
{
    // The answers move along before any return. For the answers no, yes, yes, no, yes the alarm
    // sounds at the second and the fifth.
    AttackedLastCheck = AttackedNow;
    AttackedNow = AnyShipAttacksPlayer();
    if (!AttackedNow || AttackedLastCheck || ship.podCountdown > 0) return;
    PlayFlightSound(kAttackAlarmSound, kAlarmPriority);
    if (Prefs.volume < kQuietVolume) AttackWarningCounter = kAlarmBlinks;
}

void RunCountdowns(ShipObject& ship)
{
    // A timer at 0.5 ends at -0.5 and stays there, so a finished timer is one at or below 0, not
    // one equal to 0.
    if (ship.waitTimer > 0.0f) ship.waitTimer -= 1.0f;
    if (ship.deathTimer > 0.0f) ship.deathTimer -= 1.0f;
}

// Must run before ClampMoneyAndFuel, which would turn an overflowed, negative count into 0 instead
// of the cap.
void CapCredits(ShipObject& ship)
{
    // A negative count can only be a sum that ran over.
    if (ship.credits >= 0 && ship.credits <= kCreditCap) return;
    ship.credits = kCreditCap;
    CargoPanelDirty = true;
}

void SoundBreakUpAlarm(const ShipObject& ship)
{
    if (ship.deathTimer > 1.0f && !FlightSoundPlaying(kBreakUpAlarmSound))
        PlayFlightSound(kBreakUpAlarmSound, kBreakUpPriority);
}

void ChangeJunkCargo()
{
    if (FrameCounterModulo(kJunkEvery) != 0) return;
    // Growth goes first, so room freed by decay counts only at the next turn. A type with both
    // flags goes from 5 to 6 and back to 5, or to 4 when the hold is full.
    StepJunk(kGrowingJunk, 1);
    StepJunk(kDecayingJunk, -1);
}

void ClampMoneyAndFuel(ShipObject& ship)
{
    if (ship.credits < 0) ship.credits = 0;
    if (ship.fuel >= 0.0f) return;
    ship.fuel = 0.0f;
    FuelPanelDirty = true;
}

void ExploreCurrentSystem(const ShipObject& ship)
{
    Explore(ship.systemIndex);
    Explore(GetBaseSystem(ship.systemIndex));
}
