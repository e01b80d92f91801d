// The arrival from hyperspace: the whole system is rebuilt around the ship.
#include <algorithm>
#include <string>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionShipGoals.h"
#include "game/missions/StoryState.h"
#include "game/player/Approach.h"
#include "game/player/Calendar.h"
#include "game/player/DialogWrappers.h"
#include "game/player/EscortPanel.h"
#include "game/player/EscortPay.h"
#include "game/player/Exploration.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightText.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/Hyperspace.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/player/Util.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/AsteroidField.h"
#include "game/ships/FlightIndicators.h"
#include "game/ships/Geometry.h"
#include "game/ships/Persons.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipEquipment.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/VoiceCues.h"
#include "sprites/Particles.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteWorld.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kArrivalDistance = 1350.0f;
constexpr float kArriving = -999.0f;
constexpr float kFuelPerJump = 100.0f;
constexpr int16_t kReservedPersonRolls = 2048;
constexpr int16_t kFirstArrivalText = 43;
constexpr int16_t kArrivalTexts = 3;
constexpr int16_t kEscortLostText = 164;
constexpr int16_t kEscortsLostText = 165;
constexpr int16_t kArrivalFrames = 240;
constexpr int16_t kFirstOwnMessage = 999;
constexpr int32_t kCountWordSize = 64;

// Out on the side that faces the system left, moving at top speed.
void PlaceArrivingShip(ShipObject& ship, int16_t from, int16_t destination)
{
    FloatPoint at{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>((MapBearing(from, destination) + 180) % 360), kArrivalDistance, &at);
    ship.x = at.x;
    ship.y = at.y;
    ship.vx = ship.vy = 0.0f;
    if (UsesSpecialMotion(0)) {
        ship.speed = GetTopSpeed(0);
        return;
    }
    FloatPoint motion{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(ship.heading), GetTopSpeed(0), &motion);
    ship.vx = motion.x;
    ship.vy = motion.y;
}

// Outfits that give extra jumps carry the ship on along the plotted route
// when its first hop is where the ship is going: one system per extra jump,
// the first being the destination itself. The system reached; moved tells
// whether the route was followed.
int16_t FollowRoute(ShipObject& ship, int16_t destination, bool& moved)
{
    moved = false;
    const int16_t jumps = GetJumpsPerHyperspace(0);
    if (!SystemInTable(PlottedRoute[1]) || jumps <= 1 ||
        GetActiveEquivalentSystem(PlottedRoute[1]) != GetActiveEquivalentSystem(destination))
        return destination;
    for (int16_t j = 1; j < jumps; ++j) {
        const int16_t next = GetActiveEquivalentSystem(PlottedRoute[1]);
        if (next == -1) break;
        destination = next;
        ship.systemIndex = next;
        ExploreNebulae(next);
        AdvanceRoute();
        moved = true;
        if (PlottedRoute[1] == -1) break;
    }
    return destination;
}

// What a new system starts with: the draws here come in a fixed order (the
// reserved person's roll, the traffic delay, the mission-offer rolls).
void ResetSystemState(int16_t systemIndex)
{
    EnsureActiveSystem();
    ResetBackgroundStars();
    ClearParticles(false);
    StatusBarDirty = true;
    ApproachStellar = ApproachCount = -1;
    LastLandedStellar = -1;
    // The stellar hails keep no reserved-person timer yet; its roll is drawn
    // all the same so that every later draw stays where it belongs.
    RandomInt(kReservedPersonRolls);
    HintStage = kNoMoreHints;
    FreighterFleetCountdown = static_cast<int16_t>(RandomInt(30) + 30);
    HideAlarmSign();
    RollMissionOffers();
    StarMapCenter = Point{SystemAt(systemIndex).y, SystemAt(systemIndex).x};
}

// Fighters that cannot jump stay behind; the slowest escort sets the days.
int16_t LeaveEscortsBehind(int16_t& days)
{
    int16_t lost = 0;
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        ShipObject& s = Ships[slot];
        if (s.active == 0 || s.leader != 0 || IsShipDisabled(slot)) continue;
        if (s.aiType == kAIFighter && !AICanHyperspace(slot)) {
            s.active = 0;
            ++lost;
            continue;
        }
        days = std::max(days, GetJumpDays(slot));
    }
    return lost;
}

void LogArrival(int16_t systemIndex)
{
    DebugLogString("entering system ");
    DebugLogNumber(GetBaseSystem(systemIndex) + kFirstRecordID);
    DebugLogString(" (");
    DebugLogPString(SystemAt(systemIndex).name);
    DebugLogString(")\n");
}

// A message number whose own resource ID would not fit is none.
bool OwnArrivalMessage(int16_t message) { return message >= 1 && message <= INT16_MAX - kFirstOwnMessage; }

void AnnounceArrival(int16_t systemIndex, int16_t lost)
{
    const int16_t message = SystemAt(systemIndex).arrivalMessage;
    if (OwnArrivalMessage(message)) {
        ShowIndexedMessage(message);
        return;
    }
    std::string text =
        SystemArrivalText(static_cast<int16_t>(kFirstArrivalText + RandomInt(kArrivalTexts)), systemIndex);
    if (lost > 0) {
        char count[kCountWordSize] = {};
        AppendCountWord(lost, count, kCountWordSize, false);
        text += std::string("  (") + count + " " + GameTextString(lost == 1 ? kEscortLostText : kEscortsLostText) + ")";
    }
    ShowFlightText(text, kArrivalFrames);
}

void FollowUpRoute(int16_t systemIndex, bool moved)
{
    const int16_t hop = PlottedRoute[1];
    if (SystemInTable(hop) && !moved && GetActiveEquivalentSystem(hop) != GetActiveEquivalentSystem(systemIndex))
        ClearPlottedRoute();
    AdvanceRoute();
    TargetNextRouteHop();
    DrawNavMapPanel();
}

// A folding class arrives open when it must close to fire, else opening.
void RestartFold(ShipObject& ship)
{
    const bool closesToFire =
        ShipClassLoaded(ship.shipClass) && (ShipClasses[ship.shipClass].animFlags & kAnimUnfoldAfterFiring) != 0;
    ship.foldSet = closesToFire ? static_cast<int16_t>(ShipClasses[ship.shipClass].animFrames - 1) : int16_t{0};
    ship.foldState = closesToFire ? int16_t{0} : int16_t{1};
    ship.bank = ship.animTimer = ship.fireFlash = 0.0f;
    ship.bankFrame = 0;
}

// RedrawGameScreen paints both frames in the system's colour before it draws.
void RepaintArrival()
{
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    UpdateStellarStates();
    RefreshDisplays();
    RedrawGameScreen();
    RedrawStatusMessage(false);
}

}  // namespace

void ArriveFromHyperspace(ShipObject& ship)
{
    const int16_t from = GetCurrentSystem();
    int16_t destination = JumpDestination(ship);
    if (destination == -1) return;
    PlaceArrivingShip(ship, from, destination);
    ship.previousSystem = from;
    bool moved = false;
    destination = FollowRoute(ship, destination, moved);
    ship.systemIndex = destination;
    ExploreNebulae(destination);
    ship.navMode = ship.navTarget = ship.target = -1;
    ship.fuel -= kFuelPerJump;
    FlashScreenWhite();
    ResetSystemState(destination);

    int16_t days = GetJumpDays(0);
    const int16_t lost = LeaveEscortsBehind(days);
    for (int16_t d = 0; d < days; ++d) NewDay();
    DriftPercentPair();
    ResetPercentPair();
    ResetMissionShipTimers();

    const int16_t base = GetBaseSystem(destination);
    if (SystemInTable(base)) SystemAt(base).explored = std::max<int16_t>(SystemAt(base).explored, 1);
    SystemAt(destination).explored = std::max<int16_t>(SystemAt(destination).explored, 1);
    ExploreWithinJumps(destination, 0, 1);

    ship.jumpTimer = kArriving;
    PopulateSystem(destination, false);
    SpawnReservedPerson();
    UpdateStellarStates();
    ship.jumpTimer = 0.0f;

    LogArrival(destination);
    AnnounceArrival(destination, lost);
    FollowUpRoute(destination, moved);

    HoldEffectPools();
    QueuedSoundID = -1;
    EscortPanelTime = 0;
    CreateAsteroidField();
    UpdatePlayerAttributes();
    RestartFold(ship);
    RepaintArrival();
    PayEscorts(days);
}
