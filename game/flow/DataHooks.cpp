// The services the data folder's loaders, set-up and clean-up reach upward
// for, from the folders that own them.
#include "game/data/DebugLogHooks.h"
#include "game/data/DisplayHooks.h"
#include "game/data/FlightViewHooks.h"
#include "game/data/GameRuleHooks.h"
#include "game/data/LoadingHooks.h"
#include "game/data/PilotStateHooks.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameHooks.h"
#include "game/flow/GameLoop.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/PilotFile.h"
#include "game/flow/Preferences.h"
#include "game/flow/ScreenBounds.h"
#include "game/flow/TitleMusic.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/Parser.h"
#include "game/player/Fades.h"
#include "game/player/FlightHints.h"
#include "game/player/GameDate.h"
#include "game/player/Governments.h"
#include "game/player/LegalStatus.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SpriteSizes.h"
#include "game/player/Starfield.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/AlertDialogs.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/PictureCache.h"
#include "game/screens/ScreenHooks.h"
#include "game/screens/ScreenSelections.h"
#include "game/screens/ScreenUtilities.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/Beams.h"
#include "game/ships/Collisions.h"
#include "game/ships/Geometry.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/VoiceCues.h"

#include <algorithm>
#include <iterator>

#include "platform/Forbidden.h"

namespace {

// Fixes the argument at false, because the hook's signature takes none.
void IdleMusic() { IdleTitleMusic(false); }
void IdleScreens(int16_t maxPasses) { IdleScreen(maxPasses); }
// A function and not a copied value, so a loader that asks sees GameReady as it is at the moment
// of the call.
bool IsGameReady() { return GameReady; }
// ShowNoteAlert ignores its first argument, so the 0 carries no meaning.
void NoteAlert(const uint8_t* text) { ShowNoteAlert(0, text); }

// Bridges the hook's loose coordinates to the FloatPoint that MoveByAngle works on. x and y are
// both input and output: they are read before the move and overwritten after it, so neither may be
// null.
void MovePoint(int16_t angle, float distance, float* x, float* y)
{
    FloatPoint point{*x, *y};
    MoveByAngle(angle, distance, &point);
    *x = point.x;
    *y = point.y;
}

// Passes the origin as the first point, so a caller that wants the angle between two places hands
// in the difference of their coordinates.
int16_t AngleFromOrigin(float x, float y) { return AngleBetween(FloatPoint{0.0f, 0.0f}, FloatPoint{x, y}); }

// Overwrites the shared RandomSeed, so the state it held before is lost.
void SeedRandom(uint32_t seed) { RandomSeed = seed; }
void EndHints() { HintStage = kNoMoreHints; }
// The bounds come from the array itself, so the fill still covers it when its length changes.
void ResetDrift() { std::fill(std::begin(DriftPercentages), std::end(DriftPercentages), kPercentPairStart); }

}  // namespace

// Builds six tables of functions and variable addresses and hands each to its setter. The entries
// are matched to the struct fields by position alone, so a field added or moved in a hooks header
// needs the same change here. Two neighbours of the same type that change places would still
// compile, and the data code would then call the wrong one.
void InstallDataHooks()
{
    const DebugLogHooks log{DebugLogString,         DebugLogPString, DebugLogNumber, DebugLogLine,
                            DebugLogControlBitTest, IsDebugLogOpen,  CloseDebugLog};
    SetDebugLogHooks(&log);
    // The volume goes in by address, so a change to the preference is seen without installing the
    // hooks again.
    const LoadingHooks loading{IdleMusic,   IdleScreens,   AdvanceLoadingBar, DisposeLoadingBar,
                               IsGameReady, &Prefs.volume, Prefs.shipDetail};
    SetLoadingHooks(&loading);
    // NoteAlert stands in for ShowNoteAlert here, whose extra parameter does not belong to the
    // hook.
    const DisplayHooks display{&MainWindowRect,  MapPanelSide,         FadeIn,
                               NoteAlert,        WindowAttributesHook, ScreenRestoreHook,
                               DisposeButtonArt, DisposePictureCache,  ExitMovies};
    SetDisplayHooks(&display);
    // MovePoint and AngleFromOrigin are the local adapters, which keep FloatPoint out of the hook
    // signatures.
    const FlightViewHooks flightView{DrawBeamGlowCallback, DrawBeamsCallback,   WorldPostEraseHook, WorldPostDrawHook,
                                     ShipShotCollide,      ShotAsteroidCollide, MovePoint,          AngleFromOrigin,
                                     GetSpriteWidth};
    SetFlightViewHooks(&flightView);
    const GameRuleHooks rules{ResetPlayerShipCaches,  GetMaxShield,       GetMaxArmor,  GetMaxFuel,
                              UpdatePlayerAttributes, IsMissionRunning,   AbortMission, RollMissionOffers,
                              SetControlBits,         InitialLegalRecord, GovtsAllied,  GovtsEnemies,
                              GetBaseSystem};
    SetGameRuleHooks(&rules);
    // KillScore and StarMapCenter go in as addresses, so the data code reaches the live variables
    // and not values taken at installation. SeedRandom, EndHints and ResetDrift are the wrappers
    // above, which turn plain assignments into calls.
    const PilotStateHooks pilot{&KillScore,
                                DatePrefix,
                                DateSuffix,
                                &StarMapCenter,
                                RandomInt,
                                SeedRandom,
                                EndHints,
                                ResetDrift,
                                ResetGameDate,
                                ResetPilotNames,
                                ClearScreenSelections,
                                SetDefaultStatusBarInterface,
                                StartFrameTimer,
                                InitStarfield,
                                RefreshDominatedFlags};
    SetPilotStateHooks(&pilot);
}
