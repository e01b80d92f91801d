// The landed sequence: the spaceport, then the take-off with the ship
// mended, a day passed, the surroundings explored and the pilot saved.
#include <string>

#include "game/data/ObjectInit.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/flow/PilotSaving.h"
#include "game/flow/Preferences.h"
#include "game/missions/ActiveMissions.h"
#include "game/player/Approach.h"
#include "game/player/Calendar.h"
#include "game/player/Exploration.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightSprites.h"
#include "game/player/FlightText.h"
#include "game/player/GameCursor.h"
#include "game/player/GameDate.h"
#include "game/player/GameScreenRedraw.h"
#include "game/player/KeyLatches.h"
#include "game/player/Landing.h"
#include "game/player/Refuel.h"
#include "game/player/StatusBar.h"
#include "game/player/Systems.h"
#include "game/player/Util.h"
#include "game/screens/Movies.h"
#include "game/screens/Spaceport.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/VoiceCues.h"
#include "platform/Events.h"
#include "platform/Ticks.h"
#include "sprites/Particles.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kLandedExplored = 2;
constexpr int16_t kDepartureFrames = 240;
constexpr int16_t kPendingDepartureFrames = 500;
constexpr int16_t kHintsBeforeLanding = 3;
// Below kHintsBeforeLanding, so a stage set to this still takes the hint branch if nothing moves
// it on before the next take-off.
constexpr int16_t kLandingHintNext = -1;
constexpr size_t kDepartureNameChars = 63;
constexpr uint32_t kCursorIdleTicks = 60;

// Empties the flight view before the landed screens come up. The sprites and particles are cleared
// first, so that the world refresh and the redraw after it no longer show them.
void HideFlight()
{
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    ClearParticles(false);
    if (GameWorld != nullptr) RefreshWorld(GameWorld, false);
    HideTargetCursorSprite();
    RedrawGameScreen();
    DrawStatusBar(true);
    ShowGameCursor();
}

void PlaceForTakeOff(ShipObject& ship, int16_t s)
{
    ship.vx = ship.vy = 0.0f;
    // The flag works once: it is used up here, and LandOnStellar clears it on arrival, so only
    // something that happens during the stay can keep the ship where it is.
    if (KeepPositionOnTakeOff) {
        KeepPositionOnTakeOff = false;
    } else {
        // With no valid stellar to leave from, the ship starts at the origin of the system.
        const bool there = StellarInTable(s);
        ship.x = there ? static_cast<float>(StellarAt(s).x) : 0.0f;
        ship.y = there ? static_cast<float>(StellarAt(s).y) : 0.0f;
    }
    ship.speed = 0.0f;
    ship.shield = GetMaxShield(0);
    ship.armour = GetMaxArmor(0);
}

void ExploreAround(int16_t here)
{
    // The base variant is marked along with the current one. Values are only raised, so a higher
    // explored level survives, and a system that is its own base is simply met twice.
    for (const int16_t each : {GetBaseSystem(here), here}) {
        if (SystemInTable(each) && SystemAt(each).explored < kLandedExplored) SystemAt(each).explored = kLandedExplored;
    }
    ExploreWithinJumps(here, 0, kLandedExplored);
    ExploreNebulae(here);
}

void RestartMissionShipTimers()
{
    for (int16_t slot = 0; slot < kActiveMissionCount; ++slot) {
        if (MissionSlotInUse(ActiveMissionStates[slot])) RestartLaterGroup(ActiveMissions[slot]);
    }
}

void ShowDepartureText()
{
    // The text is a Pascal string: byte 0 holds the length and the characters follow, so a length
    // of 5 reads bytes 1 to 5. Zeroing the length afterwards marks the text as shown.
    if (PendingDepartureText[0] != 0) {
        ShowFlightText(std::string(reinterpret_cast<const char*>(PendingDepartureText + 1), PendingDepartureText[0]),
                       kPendingDepartureFrames);
        PendingDepartureText[0] = 0;
    } else if (HintStage < kHintsBeforeLanding) {
        // While early hints are still running, no departure line is shown; only the stage is
        // moved.
        HintStage = kLandingHintNext;
    } else {
        char date[kStringSize] = {};
        FormatDate(CurrentGameDate, date, kStringSize);
        const std::string name = StellarInTable(ApproachStellar)
                                     ? LandingName(StellarAt(ApproachStellar).name, kDepartureNameChars)
                                     : std::string();
        // The opening phrase is drawn from a run of texts starting at 55, and text 60 joins the
        // name to the date.
        ShowFlightText(GameTextString(static_cast<int16_t>(55 + RandomInt(5))) + " " + name + " " + GameTextString(60) +
                           " " + date + ".",
                       kDepartureFrames);
    }
    RedrawStatusMessage(false);
}

// Must run after ShowDepartureText, which still reads ApproachStellar for the name that this
// resets to -1.
void ClearFlightAfterTakeOff()
{
    ApproachStellar = -1;
    ApproachCount = -1;
    FrameStep = 0.0;
    HoldFlags[kExplosionsHoldFlag] = true;
    if (GameWorld != nullptr) HideAllSprites(GameWorld);
    ClearShots();
    int32_t h = 0;
    int32_t v = 0;
    GetRawMousePosition(&h, &v);
    // The time handed over lies 60 ticks in the past, not at the present moment.
    ResetGameCursorMotion(h, v, TickCount() - kCursorIdleTicks);
}

}  // namespace

// Runs the whole stay in one call: DoSpaceport sits in the middle, with arrival work before it and
// departure work after it. LandedAtStellar is true from the start until the ship has been placed,
// the day passed and the pilot saved.
void LandOnStellar()
{
    ShipObject& ship = Ships[0];
    // Kept for the whole stay, because navTarget may change in the spaceport; the save below still
    // gets the stellar landed on.
    const int16_t s = ship.navTarget;
    const bool known = StellarInTable(s);
    LandedAtStellar = true;
    KeepPositionOnTakeOff = false;
    LoadSpaceportPicture(s);
    SyncOutfitsFromWeapons();
    HideFlight();
    if (known && Prefs.moviesOff == 0) PlayDescMovie(static_cast<int16_t>(s + kFirstRecordID));
    // A stellar with this flag gives no fuel on landing, and the cancel sound is played instead.
    if (known && (StellarAt(s).flags & kNoClearanceStellar) != 0) {
        PlayFlightSound(kCancelSound, 1);
    } else {
        RefuelOnLanding();
    }
    DrawStatusBar(true);
    InitCursor();
    ShowGameCursor();
    ship.target = -1;
    // Emptied before the spaceport opens, so that a text left from earlier cannot appear at this
    // take-off.
    PendingDepartureText[0] = 0;
    TargetPanelDirty = CargoPanelDirty = true;
    DrawStatus();

    DoSpaceport(s);

    DrawStatusBar(true);
    // The story may have moved the player during the stay: the ship leaves
    // from the stellar it now aims at.
    PlaceForTakeOff(ship, ship.navTarget);
    NewDay();
    DriftPercentPair();
    ExploreAround(ship.systemIndex);
    RestartMissionShipTimers();
    // Saved after the new day and the exploring, so that both are already in effect, and before
    // the random heading below is drawn.
    SavePilot(s);
    ship.heading = static_cast<float>(RandomInt(360));
    LatchAllKeys();
    LandedAtStellar = false;
    ShowDepartureText();
    ClearFlightAfterTakeOff();
}
