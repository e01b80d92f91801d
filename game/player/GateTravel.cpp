/*
 * Takes the player from the gate or wormhole in ApproachStellar to an exit stellar and returns
 * that exit, or -1 when the trip did not happen. A hypergate first opens the star map and reads
 * the pick back from the player's navMode and navTarget; a wormhole draws its exit at once. Both
 * paths then play the gate's movie, move the ship with ArriveAtExit and rebuild the view.
 * ArriveAtExit comes before the view is cleared and redrawn, so the redraw finds the player
 * already in the new system.
 */
#include "game/player/GateTravel.h"

#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/flow/Preferences.h"
#include "game/player/Approach.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightSprites.h"
#include "game/player/FlightText.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/GateExits.h"
#include "game/player/KeyLatches.h"
#include "game/player/PlayerUpkeep.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/player/Util.h"
#include "game/screens/Movies.h"
#include "game/screens/StarMap.h"
#include "game/screens/StarMapCenter.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/StellarSprites.h"
#include "sprites/Particles.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

bool GateMode = false;
int16_t GateStellar = -1;

namespace {

constexpr int16_t kGateChosen = 4;
constexpr int16_t kHypergateText = 46;
constexpr int16_t kWormholeText = 47;
constexpr int16_t kNoGateDestination = 50;
constexpr int16_t kCannotReach = 84;
constexpr int16_t kWormholeWord = 86;
constexpr int16_t kRefusalFrames = 250;
constexpr int16_t kHypergateTextFrames = 360;
constexpr int16_t kWormholeTextFrames = 240;
constexpr int16_t kTravelSound = 130;
constexpr uint16_t kTravelSoundPriority = 50;
constexpr int16_t kMovieBase = 128;
constexpr int16_t kFullCircle = 360;

// Names are stored with their length in the first byte, so the text starts at name + 1. An index
// outside the table gives an empty string.
std::string SystemName(int16_t systemIndex)
{
    if (!SystemInTable(systemIndex)) return {};
    const uint8_t* name = SystemAt(systemIndex).name;
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void PlayGateMovie(int16_t stellar)
{
    // Movie numbers start at 128: stellar 5 plays 133.
    if (Prefs.moviesOff == 0) PlayDescMovie(static_cast<int16_t>(stellar + kMovieBase));
}

// The player comes out of the exit in the system, at half top speed along
// the exit's launch angle (a random heading when it has none).
void ArriveAtExit(int16_t systemIndex, int16_t exitStellar)
{
    ShipObject& player = Ships[0];
    player.systemIndex = systemIndex;
    ExploreCurrentSystem(player);
    if (SystemInTable(systemIndex)) StarMapCenter = Point{SystemAt(systemIndex).y, SystemAt(systemIndex).x};
    const Stellar& s = StellarAt(exitStellar);
    player.x = s.x;
    player.y = s.y;
    // Angles 0 to 359 count as a launch angle; -1 or 360 draws a random heading instead.
    player.heading = s.launchAngle >= 0 && s.launchAngle < kFullCircle ? s.launchAngle : RandomInt(kFullCircle);
    player.speed = GetTopSpeed(0) * 0.5f;
    // MoveByAngle adds to the vector it is given, so starting from zero drops the velocity the
    // ship came in with.
    FloatPoint velocity{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(player.heading), player.speed, &velocity);
    player.vx = velocity.x;
    player.vy = velocity.y;
}

// Nothing of the old system stays on screen.
void ClearFlightView()
{
    ClearParticles(false);
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    UpdateStellarStates();
    RefreshDisplays();
    RedrawGameScreen();
}

void FlagEffectPools()
{
    for (bool& hold : HoldFlags) hold = true;
}

void RefuseWormhole()
{
    ShowFlightText(GameTextString(kCannotReach) + " " + GameTextString(kWormholeWord), kRefusalFrames);
    PlayFlightSound(kRefusalSound, 1);
}

void LogHypergateTravel(int16_t systemIndex)
{
    // System numbers in the log start at 128, so index 0 is written as 128.
    const std::string line = "travelled through hypergate to system " + std::to_string(systemIndex + 128) + " (" +
                             SystemName(systemIndex) + ")\n";
    DebugLogString(line.c_str());
}

}  // namespace

int16_t TravelHypergate()
{
    ShipObject& player = Ships[0];
    const int16_t gate = ApproachStellar;
    // Cleared before the map opens, so a leftover navMode of 4 cannot pass for a pick in
    // TravelToGateDestination.
    player.navMode = player.navTarget = -1;
    // A gate without destinations returns silently, before the map or any redraw.
    if (CountGateDestinations(gate) == 0) return -1;
    ShowGameCursor();
    HideTargetCursorSprite();
    RedrawGameScreen();
    GateMode = true;
    GateStellar = gate;
    DoStarMap();
    GateMode = false;
    GateStellar = -1;
    LatchAllKeys();
    return TravelToGateDestination(gate);
}

int16_t TravelToGateDestination(int16_t gate)
{
    ShipObject& player = Ships[0];
    // Without a pick navTarget means nothing here, so FindGateExit is asked only in navMode 4; a
    // pick that no link reaches also ends as -1.
    const int16_t exitStellar = player.navMode == kGateChosen ? FindGateExit(gate, player.navTarget) : int16_t{-1};
    if (exitStellar < 0) {
        ShowFlightText(GameTextString(kNoGateDestination), kRefusalFrames);
        return -1;
    }
    HideTargetCursorSprite();
    RedrawGameScreen();
    PlayGateMovie(gate);
    LatchAllKeys();

    // The exit may lie in a system that is not the active one, so the ship is put in its active
    // equivalent.
    const int16_t destination = GetActiveEquivalentSystem(SystemOfGate(exitStellar));
    ArriveAtExit(destination, exitStellar);
    FlashScreenWhite();
    const std::string text = SystemArrivalText(kHypergateText, destination);
    ResetBackgroundStars();
    ClearPlottedRoute();
    PlayFlightSound(kTravelSound, kTravelSoundPriority);
    ClearFlightView();
    ShowFlightText(text, kHypergateTextFrames);
    FlagEffectPools();
    LogHypergateTravel(destination);

    // The pick has been used up; left in place, navMode 4 would still name the chosen system after
    // arrival.
    player.navMode = player.navTarget = player.target = -1;
    ClearPlottedRoute();
    RadarPanelDirty = TargetPanelDirty = NavPanelDirty = true;
    DrawStatusBar(true);
    return exitStellar;
}

int16_t TravelWormhole()
{
    const int16_t wormhole = ApproachStellar;
    const WormholeExit found = PickWormholeExit(wormhole);
    if (found.stellar < 0) {
        RefuseWormhole();
        return -1;
    }
    PlayGateMovie(wormhole);
    RedrawGameScreen();
    LatchAllKeys();

    // Here the system comes with the exit and needs no lookup, unlike the hypergate's.
    ArriveAtExit(found.systemIndex, found.stellar);
    FlashScreenWhite();
    PlayFlightSound(kTravelSound, kTravelSoundPriority);
    ShowFlightText(SystemArrivalText(kWormholeText, found.systemIndex), kWormholeTextFrames);
    FlagEffectPools();
    ResetBackgroundStars();
    ClearPlottedRoute();
    ClearFlightView();
    return found.stellar;
}
