/*
 * Turns the player's flight keys into commands, each handler testing its own key and marking
 * FlightKeyUsed when it acts. Latches separate commands given once per press from those repeated
 * while a key is held, so the handlers must also see the frames when the key is up. Two of them do
 * more than read a key: the land handler drives a running approach, and the cloak handler charges
 * fuel and shield on each call while the ship is cloaked.
 */
#include "game/player/FlightCommands.h"

#include <algorithm>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Approach.h"
#include "game/player/Cloaking.h"
#include "game/player/Contact.h"
#include "game/player/FlightKeys.h"
#include "game/player/FlightModel.h"
#include "game/player/FlightSounds.h"
#include "game/player/KeyLatches.h"
#include "game/player/KeyTests.h"
#include "game/player/Landing.h"
#include "game/player/OutfitEffects.h"
#include "game/player/TargetSelection.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/screens/StarMapDrawing.h"
#include "game/screens/StatusMessage.h"
#include "game/data/Setup.h"
#include "game/ships/CargoBoxes.h"
#include "game/ships/Geometry.h"
#include "game/ships/Overlays.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/TargetBrackets.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kNewNavBracket = 256.0f;
constexpr float kCloakDrainPerFrame = 0.03333f;
// The drain runs on each frame, but its panels are marked for redrawing on one frame in ten.
constexpr int16_t kCloakPanelEvery = 10;
constexpr int16_t kMinusKey = 12;
constexpr int16_t kKeypadMinusKey = 74;
constexpr int16_t kEqualsKey = 13;
constexpr int16_t kKeypadPlusKey = 78;
constexpr double kZoomOutFactor = 1.333333;
constexpr double kZoomInFactor = 0.75;
constexpr double kWidestZoom = 2.0;
constexpr double kClosestZoom = 0.5;

// navTarget names a stellar only while the destination is not a hyperspace link.
int16_t NavStellar(const ShipObject& ship)
{
    constexpr int16_t kHyperspaceMode = 3;
    if (ship.navMode == kHyperspaceMode || ship.navTarget < 0 || ship.navTarget >= kStellarCount) return -1;
    return ship.navTarget;
}

void WipeMessageLine()
{
    const uint8_t empty[1] = {0};
    ShowStatusMessage(empty, 1, 0, 12, White, false, false);
}

void DrainCloak(ShipObject& ship)
{
    if (!IsShipCloaked(0)) return;
    // Losing the cloak's use or being disabled begins the decloaking, yet this frame's drain is
    // still taken below.
    if (!CanUseCloak(0) || IsShipDisabled(0)) StartDecloaking(0);
    const float step = static_cast<float>(FrameStep);
    const bool panelFrame = FrameCounterModulo(kCloakPanelEvery) == 0;
    ship.fuel = std::max(0.0f, ship.fuel - GetCloakFuelDrain(0) * kCloakDrainPerFrame * step);
    if (panelFrame) FuelPanelDirty = true;
    // A cloak that drops the shield empties it outright, so the gradual drain is passed over.
    if (CloakDropsShield(0)) {
        ship.shield = 0.0f;
        return;
    }
    const int16_t drain = GetCloakShieldDrainRate(0);
    // A rate above the remaining shield takes nothing: at rate 8 a shield of 5 stays at 5.
    if (drain > ship.shield) return;
    ship.shield = std::max(0.0f, ship.shield - drain * kCloakDrainPerFrame * step);
    if (panelFrame) ShieldPanelDirty = true;
}

void ChangeZoom(FlightLatch latch, bool down, bool allowed, double factor)
{
    // The latch is given the key's state before the permission is looked at, so it keeps following
    // the key while zooming is not allowed.
    if (!LatchedPress(latch, down) || !allowed) return;
    FlightKeyUsed = true;
    // The limit is tested before the step, so the last step may pass it: zooming out from 1.0
    // gives 1.33, 1.78 and 2.37, and then stops. At the limit the panel is still redrawn and the
    // click played.
    if (factor > 1.0 ? NavMapZoom < kWidestZoom : NavMapZoom > kClosestZoom) NavMapZoom *= factor;
    DrawNavMapPanel();
    NavMapShownTick = TickCount();
    PlayFlightSound(kClickSound, 1);
}

}  // namespace

void FaceTarget(ShipObject& ship, FlightTurn& turn)
{
    if (!FlightKeyDown(kFaceTargetKey) || IsJumping(ship)) return;
    const int16_t target = ship.target;
    // The index is checked before the slot is read, and an inactive slot counts as no target,
    // which lets the stellar take over.
    const bool hasShip = target >= 0 && target < kShipSlots && Ships[target].active != 0;
    const int16_t stellar = NavStellar(ship);
    FloatPoint point{};
    // Alt matters only when both a ship and a stellar are there; without a stellar it still faces
    // the ship.
    if (hasShip && !(stellar != -1 && AltHeld())) {
        point = FloatPoint{Ships[target].x, Ships[target].y};
    } else if (stellar != -1) {
        point = FloatPoint{static_cast<float>(StellarAt(stellar).x), static_cast<float>(StellarAt(stellar).y)};
    } else {
        return;
    }
    FlightKeyUsed = true;
    // The heading is worked out afresh on each frame the key is held, so it follows a moving
    // target.
    ship.desiredHeading = AngleBetween(FloatPoint{ship.x, ship.y}, point);
    turn.autoTurn = true;
}

void HandleLandKey(ShipObject& ship)
{
    bool& latch = KeyLatchState(FlightLatch::Land);
    if (!FlightKeyDown(kLandKey)) {
        latch = false;
    } else if (ship.deathTimer <= 0.0f && ship.podCountdown <= 0 && !IsJumping(ship)) {
        FlightKeyUsed = true;
        constexpr int16_t kLandingMode = 2;
        // An existing landing destination is kept; the search runs when there is none or the
        // navigation is in another mode. Finding nothing leaves the old destination alone.
        if (ship.navMode != kLandingMode || ship.navTarget == -1) {
            const int16_t nearest = FindNearestLandable(0);
            if (nearest != -1) {
                ship.navMode = kLandingMode;
                ship.navTarget = nearest;
                NavBracketSize = kNewNavBracket;
                NavPanelDirty = true;
            }
        }
        // The latch is set only once there is a destination. Holding the key with nothing landable
        // therefore repeats the search each frame, and clearance is requested as soon as one is
        // found.
        if (!latch && ship.navMode == kLandingMode && ship.navTarget != -1) {
            latch = true;
            RequestLanding();
        }
    }
    // While the key stays down after a request the latch holds the approach back; releasing it
    // lets the approach run.
    if (ApproachStellar != -1 && !latch) ApproachUpdate();
}

void HandleBoardKey()
{
    // Release clears the latch, but this handler does not test it, so BoardTarget is called on
    // each frame the key is held.
    if (!FlightKeyDown(kBoardKey)) {
        KeyLatchState(FlightLatch::Board) = false;
        return;
    }
    FlightKeyUsed = true;
    BoardTarget();
}

void HandleHailKey()
{
    if (!LatchedPress(FlightLatch::Hail, FlightKeyDown(kHailKey))) return;
    FlightKeyUsed = true;
    HailTarget();
}

void HandleJettisonKey()
{
    if (!FlightKeyDown(kJettisonKey) || !AltHeld()) return;
    FlightKeyUsed = true;
    JettisonCargo(!ShiftHeld());
    CargoPanelDirty = true;
    UpdatePlayerAttributes();
}

void HandleCloak(ShipObject& ship)
{
    if (LatchedPress(FlightLatch::Cloak, FlightKeyDown(kCloakKey)) && ship.deathTimer <= 0.0f && !IsJumping(ship) &&
        !IsShipDisabled(0)) {
        FlightKeyUsed = true;
        // A press reverses a cloak that is still building up. While any cloak level remains it
        // asks for decloaking, so a new cloak can start only from level 0.
        if (!CanUseCloak(0))
            PlayFlightSound(kRefusalSound, 1);
        else if (ship.cloakLevel > 0.0f || ship.cloakDirection > 0)
            StartDecloaking(0);
        else
            StartCloaking(0);
    }
    // Runs whether or not the key was pressed, since the cloak costs fuel for as long as it is on.
    DrainCloak(ship);
}

void HandleFrameRateKey()
{
    if (!LatchedPress(FlightLatch::FrameRate, FlightKeyDown(kFrameRateKey))) return;
    FlightKeyUsed = true;
    FrameRateDisplay = !FrameRateDisplay;
    if (FrameRateDisplay) {
        ResetFrameRateReport(TickCount());
        WipeMessageLine();
    } else {
        StatusMessageLine.remainingFrames = 1;
    }
}

void HandleZoomKeys()
{
    // Zooming needs the expanded panel and no modifier key held. Both calls are made regardless,
    // which keeps their latches current.
    const bool allowed = NavMapPanelCounter > 0 && !ShiftHeld() && !ControlHeld() && !AltHeld();
    ChangeZoom(FlightLatch::ZoomOut, IsGameKeyDown(kMinusKey) || IsGameKeyDown(kKeypadMinusKey), allowed,
               kZoomOutFactor);
    ChangeZoom(FlightLatch::ZoomIn, IsGameKeyDown(kEqualsKey) || IsGameKeyDown(kKeypadPlusKey), allowed, kZoomInFactor);
}
