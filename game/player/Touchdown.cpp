// Touching down at the stellar of the clearance: the spaceport or the gate's
// travel, then the flight made afresh around the player wherever he now is.
#include <algorithm>
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FrameUpdate.h"
#include "game/flow/GameLoop.h"
#include "game/missions/MissionRolls.h"
#include "game/missions/MissionOffers.h"
#include "game/missions/MissionRecords.h"
#include "game/player/Approach.h"
#include "game/player/Credits.h"
#include "game/player/DialogWrappers.h"
#include "game/player/EscortPanel.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/GateTravel.h"
#include "game/player/Landing.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SoundPlay.h"
#include "game/player/Starfield.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusBarInterface.h"
#include "game/player/Systems.h"
#include "game/player/TravelEffects.h"
#include "game/player/Util.h"
#include "game/screens/StarMapRoute.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/FlightIndicators.h"
#include "game/ships/Persons.h"
#include "game/ships/Population.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/StellarSprites.h"
#include "game/ships/VoiceCues.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/EventServices.h"

#include "platform/Forbidden.h"

namespace {

// Event kinds 1 to 5: the mouse buttons and the keys.
constexpr int16_t kInputEvents = 0x003E;
constexpr int16_t kTrafficDelayBase = 30;
constexpr int16_t kFramesRefusingCommands = -15;

// Charges by ApproachStellar rather than by the stellar passed to TouchDown, so it has to run
// before the approach is reset. A dominated stellar charges nothing. With a fee of 500 and 320
// credits held, the minimum is 320 and the change passed on is -320.
void ChargeLandingFee(ShipObject& ship)
{
    if (!StellarInTable(ApproachStellar)) return;
    const Stellar& st = StellarAt(ApproachStellar);
    // The fee takes at most what the player holds.
    if (st.landingFee > 0 && st.dominated == 0) ChangePlayerCredits(-std::min(st.landingFee, ship.credits));
}

void LogLanding(int16_t s)
{
    const Stellar& st = StellarAt(s);
    // The name is length-prefixed: its first byte is the length and the text starts at byte 1. The
    // table index is turned into a record ID by adding the first ID.
    const std::string line = "landing on spob " + std::to_string(s + kFirstRecordID) + " (" +
                             std::string(reinterpret_cast<const char*>(st.name + 1), st.name[0]) + ")\n";
    DebugLogString(line.c_str());
}

// The ship's display starts over: folded out as a class that folds on
// firing rests, every glow and charge gone.
void ResetShipLooks(ShipObject& ship)
{
    constexpr uint16_t kRestsUnfolded = kAnimFolding | kAnimUnfoldAfterFiring;
    // Both flags must be set, hence the comparison with the whole mask instead of a test for
    // nonzero. The range check guards the class index.
    const bool folds = ship.shipClass >= 0 && ship.shipClass < kShipClassCount &&
                       (ShipClasses[ship.shipClass].animFlags & kRestsUnfolded) == kRestsUnfolded;
    // Such a class rests on its last set, so 8 animation frames give set 7; other classes start at
    // set 0.
    ship.foldSet = folds ? static_cast<int16_t>(ShipClasses[ship.shipClass].animFrames - 1) : int16_t{0};
    ship.foldState = folds ? int16_t{0} : int16_t{1};
    ship.animTimer = 0.0f;
    ship.engineGlow = 0;
    ship.hitAccumulator = 0.0f;
    ship.fireFlash = 0.0f;
    ship.charge = 0.0f;
    ship.beingBoarded = 0;
}

void FlagAllPanels()
{
    NavPanelDirty = ShieldPanelDirty = CargoPanelDirty = WeaponPanelDirty = true;
    FuelPanelDirty = RadarPanelDirty = TargetPanelDirty = StatusBarDirty = true;
}

void RepaintWorld()
{
    // Has to pass before GameWorld is used below.
    if (!GameWorldMayDraw()) return;
    PaintWorldBackground();
    // The background is painted over the whole world, so the whole rectangle is marked dirty and
    // not just the parts where sprites moved.
    Rect whole = GameWorld->originRect;
    AddDirtyRect(GameWorld, &whole);
}

// What every touchdown shares once the ship is back in flight.
void ResetFlight(ShipObject& ship)
{
    // ResetFlight must run before TouchDown repopulates the system, because it clears the system's
    // ships and would otherwise remove the new ones.
    HoldEffectPools();
    ClearBeams();
    ResetShipLooks(ship);
    FlagAllPanels();
    EscortPanelTime = 0;
    ApproachCount = 0;
    ship.target = -1;
    // RandomInt(30) gives 0 to 29, so the countdown starts between 30 and 59.
    FreighterFleetCountdown = static_cast<int16_t>(RandomInt(kTrafficDelayBase) + kTrafficDelayBase);
    ClearSystemShips(0, 1);
    UpdatePlayerAttributes();
    // Read after any travel, so this is the system the player has arrived in.
    const int16_t here = ship.systemIndex;
    if (SystemInTable(here) && SystemAt(here).obscurity < 0) ClearStarfield();
    // The interface is loaded before the world and the status message are drawn again.
    LoadStatusBarInterface();
    RepaintWorld();
    RedrawStatusMessage(false);
}

}  // namespace

// Does the bookkeeping of the landing first, then the spaceport or the gate's travel, and finally
// rebuilds the flight around the ship. The stellar index must be valid, since it goes to StellarAt
// unchecked.
void TouchDown(int16_t s)
{
    ShipObject& ship = Ships[0];
    MissionOfferInFlight = false;
    CurrentStellar = s;
    // Landing again on the same stellar keeps the offers already rolled; another stellar, or no
    // earlier landing, rolls new ones. LastLandedStellar may therefore be updated only after this
    // test.
    if (LastLandedStellar != s || LastLandedStellar < 0) {
        RollMissionOffers();
        PrepareMissionOffers();
    }
    LastLandedStellar = s;
    StatusMessageLine.remainingFrames = 0;
    HideAlarmSign();
    DrawStatus();
    StopVoiceCue();
    UpdateSoundVolume();
    // Comes before the gate test, so gates and wormholes charge their fee too, even when the
    // travel then leads nowhere.
    ChargeLandingFee(ship);
    LogLanding(s);
    // Throws away keys and clicks still queued from the flight, so that they do not act on
    // whatever comes next.
    FlushEvents(kInputEvents, 0);

    const bool hypergate = (StellarAt(s).flags2 & kHypergateStellar) != 0;
    // A stellar with both flags is treated as a hypergate, here and in the choice of travel below.
    const bool travel = hypergate || (StellarAt(s).flags2 & kWormholeStellar) != 0;
    int16_t arrival = -1;
    if (travel) {
        arrival = hypergate ? TravelHypergate() : TravelWormhole();
        // Nowhere to go: the ship stays in flight as it was.
        if (arrival == -1) {
            // Only the approach ends here. ResetFlight and the repopulation are skipped, so the
            // ships around and the player's target remain, while the fee and the landing records
            // set above stand.
            ApproachStellar = -1;
            ApproachCount = 0;
            return;
        }
    } else {
        LandOnStellar();
    }

    ResetFlight(ship);
    if (travel) {
        // The arrival found by the travel call is used again here and in EmergeAfterTravel, so it
        // must be kept until then.
        PopulateAfterTravel(arrival);
    } else {
        PopulateSystem(ship.systemIndex, true);
    }
    UpdateStellarStates();
    // A navigation target from before the landing may belong to the system left behind, so it is
    // dropped before the route supplies the next hop.
    ship.navTarget = -1;
    TargetNextRouteHop();
    SpawnReservedPerson();
    // Comes after the new system has been populated and the next hop set.
    if (travel) EmergeAfterTravel(arrival, hypergate);

    RefreshDisplays();
    UpdateStellarStates();
    RefreshDisplays();
    RedrawGameScreen();
    DrawStatusBar(true);
    UpdateSoundVolume();
    FrameCounter = kFramesRefusingCommands;
    LoopStartHook();
}
