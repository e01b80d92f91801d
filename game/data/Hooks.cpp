// The hooks through which data's steps reach the folders above it, and what
// they do until those install their own: nothing, or a neutral answer.
#include "game/data/DateRecord.h"
#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/FlightViewHooks.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/PilotStateHooks.h"

#include "platform/Forbidden.h"

namespace {

// This stub and the four below return 0 without touching their arguments, so a null string or
// pointer can be passed to them.
int WriteNothing(const char*) { return 0; }
int WriteNoPString(const uint8_t*) { return 0; }
int WriteNoNumber(int32_t) { return 0; }
int WriteNoTest(const char*, const void*, int32_t, int32_t, const char*) { return 0; }
bool Closed() { return false; }
int CloseNothing() { return 0; }

void Nothing() {}
void NoPasses(int16_t) {}
void NoAmount(double) {}
bool Ready() { return true; }
// The loading table holds a pointer to the volume, not the volume itself, and Request in
// LoadSounds.cpp dereferences it without a null test. The default therefore needs a real object to
// point at.
const int16_t kNoVolume = 0;
const uint8_t kNoShipDetail[4] = {};

const Rect kNoWindowRect{};
int16_t NoPanelSide(int16_t) { return 0; }
void NoAlert(const uint8_t*) {}
void NoWindow(GrafPort*) {}

void NoMove(int16_t, float, float*, float*) {}
int16_t NoAngle(float, float) { return 0; }
// The sprite is never read, so a null pointer gets the width 32 too.
int16_t DefaultSpriteWidth(const Sprite*) { return 32; }

float NoMaximum(int16_t) { return 0.0f; }
int32_t NoFuel(int16_t) { return 0; }
bool NotRunning(int16_t) { return false; }
void NoAbort(int16_t, bool) {}
void NoExpression(const char*) {}
int16_t NoRecord(int16_t) { return 0; }
bool NotRelated(int16_t, int16_t) { return false; }
// Answers -1 where NoRecord answers 0, because 0 is an ordinary record index in data's tables.
int16_t NoBase(int16_t) { return -1; }

// Unlike the constants above, these four are writable: the default pilot table hands out their
// addresses, so a write before installation lands here. Restoring the defaults does not clear
// them, and they keep what was last written.
int32_t ScratchKillScore;
char ScratchDatePrefix[kDateAffixSize];
char ScratchDateSuffix[kDateAffixSize];
Point ScratchStarMapCenter;
// Gives the same answer each time, the lower middle of 0 to n - 1: 5 gives 2, 4 gives 1 and 1
// gives 0. A count of zero or less also gives 0.
int16_t MiddleDraw(int16_t n) { return n > 0 ? static_cast<int16_t>((n - 1) / 2) : 0; }
void NoSeed(uint32_t) {}

constexpr DebugLogHooks kDefaultDebugLog{WriteNothing, WriteNoPString, WriteNoNumber, WriteNothing,
                                         WriteNoTest,  Closed,         CloseNothing};
// The values are matched to LoadingHooks' members by position. The first and fourth have the same
// type, so swapping them or reordering the struct would still compile.
constexpr LoadingHooks kDefaultLoading{Nothing, NoPasses, NoAmount, Nothing, Ready, &kNoVolume, kNoShipDetail};
constexpr DisplayHooks kDefaultDisplay{&kNoWindowRect, NoPanelSide, Nothing, NoAlert, NoWindow,
                                       Nothing,        Nothing,     Nothing, Nothing};
// The first six entries are null rather than stubs, so code that uses one before installation has
// to test it first.
constexpr FlightViewHooks kDefaultFlightView{nullptr, nullptr, nullptr, nullptr,           nullptr,
                                             nullptr, NoMove,  NoAngle, DefaultSpriteWidth};
constexpr GameRuleHooks kDefaultGameRules{Nothing, NoMaximum,    NoMaximum, NoFuel,     Nothing,    NotRunning, NoAbort,
                                          Nothing, NoExpression, NoRecord,  NotRelated, NotRelated, NoBase};
const PilotStateHooks kDefaultPilotState{&ScratchKillScore,
                                         ScratchDatePrefix,
                                         ScratchDateSuffix,
                                         &ScratchStarMapCenter,
                                         MiddleDraw,
                                         NoSeed,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing,
                                         Nothing};

// The tables in force are full copies. They stand below the defaults because objects in one source
// file are initialised in order of definition.
DebugLogHooks gDebugLogHooks = kDefaultDebugLog;
LoadingHooks gLoadingHooks = kDefaultLoading;
DisplayHooks gDisplayHooks = kDefaultDisplay;
FlightViewHooks gFlightViewHooks = kDefaultFlightView;
GameRuleHooks gGameRuleHooks = kDefaultGameRules;
PilotStateHooks gPilotStateHooks = kDefaultPilotState;

}  // namespace

// Replaces the whole table, with no merging: a member left null in the caller's table hides the
// default one. The struct is copied, so it need not outlive the call.
void SetDebugLogHooks(const DebugLogHooks* hooks) { gDebugLogHooks = hooks != nullptr ? *hooks : kDefaultDebugLog; }
// The reference names the one table in force, so a caller that keeps it sees hooks installed
// later.
const DebugLogHooks& DebugLog() { return gDebugLogHooks; }

// The volume and shipDetail pointers are copied, not the values behind them. Those must outlive
// the installation, and later changes to them are seen without installing again.
void SetLoadingHooks(const LoadingHooks* hooks) { gLoadingHooks = hooks != nullptr ? *hooks : kDefaultLoading; }
const LoadingHooks& GetLoadingHooks() { return gLoadingHooks; }

void SetDisplayHooks(const DisplayHooks* hooks) { gDisplayHooks = hooks != nullptr ? *hooks : kDefaultDisplay; }
const DisplayHooks& GetDisplayHooks() { return gDisplayHooks; }

void SetFlightViewHooks(const FlightViewHooks* hooks)
{
    gFlightViewHooks = hooks != nullptr ? *hooks : kDefaultFlightView;
}
const FlightViewHooks& GetFlightViewHooks() { return gFlightViewHooks; }

void SetGameRuleHooks(const GameRuleHooks* hooks) { gGameRuleHooks = hooks != nullptr ? *hooks : kDefaultGameRules; }
const GameRuleHooks& GetGameRuleHooks() { return gGameRuleHooks; }

void SetPilotStateHooks(const PilotStateHooks* hooks)
{
    gPilotStateHooks = hooks != nullptr ? *hooks : kDefaultPilotState;
}
const PilotStateHooks& GetPilotStateHooks() { return gPilotStateHooks; }
