// The escape pod's flight and the pilot's rescue: picked up after 350 frames
// and brought, weeks later, to a friendly stellar in a new ship of the
// cheapest kind.
#include <algorithm>
#include <string>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/WorldReset.h"
#include "game/flow/GameLoop.h"
#include "game/flow/GameWindowHooks.h"
#include "game/flow/PilotFile.h"
#include "game/flow/PilotSaving.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/missions/Parser.h"
#include "game/player/Systems.h"
#include "game/player/Calendar.h"
#include "game/player/Exploration.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/LegalStatus.h"
#include "game/player/PlayerDamage.h"
#include "game/player/Starfield.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/MessageDialog.h"
#include "game/screens/StarMapCenter.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Geometry.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/StellarSprites.h"
#include "sprites/Particles.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kRescueText = 13999;
constexpr int16_t kMinDaysAway = 15;
constexpr int16_t kExtraDaysAway = 30;
constexpr int kNameDigits = 4;

// The rescue told in the long-text dialog between two fades.
void TellRescue()
{
    // The last fade out is not undone here: the screen stays dark while RescuePilot rebuilds the
    // world, and its closing FadeIn ends the darkness.
    FadeOut();
    ClearStarfield();
    ClearParticles(false);
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    PaintGameScreen();
    FadeIn();
    ShowGameCursor();
    LoadDescription(MessageDialogText, kMessageDialogTextSize, kRescueText);
    ShowMessageDialog(false, false, true);
    PaintGameScreen();
    FadeOut();
}

void AbortAllMissions()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot)
        if (IsMissionRunning(slot)) AbortMission(slot, true);
}

void PlaceAtRescueStellar(ShipObject& ship, int16_t podSystem)
{
    // A search that finds nothing, or a stellar whose system index lies outside the table, puts
    // the ship in system 0, so SystemAt below gets a valid index.
    const int16_t stellar = FindRescueStellar(podSystem);
    ship.systemIndex = stellar >= 0 && stellar < kStellarCount ? StellarAt(stellar).systemIndex : int16_t{0};
    if (ship.systemIndex < 0 || ship.systemIndex >= kSystemCount) ship.systemIndex = 0;
    const StarSystem& s = SystemAt(ship.systemIndex);
    // A QuickDraw Point holds the vertical coordinate first, hence y before x.
    StarMapCenter = Point{s.y, s.x};
}

// Class 0's name and four digits 1..9.
void NameNewShip()
{
    // The name is a Pascal string: byte 0 is its length and the text starts at byte 1.
    const uint8_t* className = ShipClasses[0].name;
    std::string name(reinterpret_cast<const char*>(className + 1), className[0]);
    name += ' ';
    // RandomInt(9) gives 0..8, so a draw of 0 adds '1' and a draw of 8 adds '9'.
    for (int i = 0; i < kNameDigits; ++i) name += static_cast<char>('0' + RandomInt(9) + 1);
    // One byte of the buffer goes to the length, so a long class name loses its tail, digits
    // first.
    const size_t n = std::min<size_t>(name.size(), kPilotTextSize - 1);
    ShipName[0] = static_cast<uint8_t>(n);
    name.copy(reinterpret_cast<char*>(ShipName + 1), n);
}

void RepaintFlight()
{
    RedrawGameScreen();
    DrawStatusBar(true);
    RedrawStatusMessage(true);
    StatusBarDirty = true;
}

}  // namespace

// Thrust and movement scale with FrameStep, but the countdown falls by one per call whatever the
// step. The call that reaches 0 carries out the whole rescue and still returns true.
bool HandlePodFlight(ShipObject& ship)
{
    if (ship.podCountdown <= 0) return false;
    const auto step = static_cast<float>(FrameStep);
    FloatPoint velocity{ship.vx, ship.vy};
    AddThrust(static_cast<int16_t>(ship.heading), GetAcceleration(0) * step, &velocity, GetTopSpeed(0));
    ship.vx = velocity.x;
    ship.vy = velocity.y;
    ship.x += ship.vx * step;
    ship.y += ship.vy * step;
    --ship.podCountdown;
    if (ship.podCountdown == 0) RescuePilot(ship);
    return true;
}

void RescuePilot(ShipObject& ship)
{
    // Taken before InitPlayer, so the search starts from the system the pod flew in, whatever the
    // reset does to the ship.
    const int16_t podSystem = ship.systemIndex;
    TellRescue();
    AbortAllMissions();
    InitPlayer(false);
    // The class is read after InitPlayer, so these are the purchase bits of the ship the pilot now
    // has.
    SetControlBits(ShipClasses[ship.shipClass].onPurchase);
    ClearSystemShips(1, 1);
    PlaceAtRescueStellar(ship, podSystem);
    FillClassWeapons(ship);
    ExploreWithinJumps(ship.systemIndex, 0, 1);
    InitStarfield();
    ResetPlayerShipCaches();
    // The tanks and shields are filled only after the weapons are set and the caches reset, so the
    // maxima are worked out for the new ship.
    ship.fuel = static_cast<float>(GetMaxFuel(0));
    ship.shield = GetMaxShield(0);
    ship.armour = GetMaxArmor(0);
    PopulateSystem(ship.systemIndex, true);
    // RandomInt(30) gives 0..29, so the pilot is away for 15 to 44 days, each run through NewDay.
    const int16_t days = static_cast<int16_t>(RandomInt(kExtraDaysAway) + kMinDaysAway);
    for (int16_t d = 0; d < days; ++d) NewDay();
    UpdateStellarStates();
    NameNewShip();
    RepaintFlight();
    // Coming after the days have passed, this overwrites any change they made to the legal
    // records.
    for (int16_t s = 0; s < kSystemCount; ++s) PlayerLegalRecord[s] = InitialLegalRecord(s);
    // The resume place of the save: the system's first stellar, else 0.
    if (StrictPlay != 0) SavePilot(std::max<int16_t>(FirstStellarOfSystem(ship.systemIndex), 0));
    // Everything above was set up and painted behind the dark screen that TellRescue left.
    FadeIn();
}
