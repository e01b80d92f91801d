#include "game/player/PlayerControl.h"

#include "game/ai/Formations.h"
#include "game/data/RecordTables.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightCommands.h"
#include "game/player/FlightHints.h"
#include "game/player/FlightModel.h"
#include "game/player/Hyperspace.h"
#include "game/player/EscortOrders.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PlayerFiring.h"
#include "game/player/Recentring.h"
#include "game/player/TargetSelection.h"
#include "game/player/PlayerUpkeep.h"
#include "game/player/ShipState.h"
#include "game/ships/PointDefence.h"
#include "game/screens/HailState.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kAlarmEvery = 60;
constexpr int16_t kHintEvery = 60;

// What happens to the ship before the player's keys are read.
// False when the handler has nothing more to do this frame.
bool PrepareShip(ShipObject& ship)
{
    MatchMotion(ship);
    if (!IsJumping(ship)) RecenterCoordinates();
    DropLostTarget(ship);
    if (ship.active == 0) {
        HandleDeadPlayer(ship);
        return false;
    }
    // Every frame: the repair lock-out counts down whether or not the ship is
    // disabled.
    HandleDisabledPlayer(ship);
    if (!IsShipDisabled(0)) FirePointDefence(0);
    if (FrameCounterModulo(kAlarmEvery) == 0) CheckUnderAttack(ship);
    if (HandlePodFlight(ship)) return false;
    HandleBombs(ship);
    return true;
}

// The keys that pick targets, land, board, fire and jump; false on the frame
// the ship arrives from hyperspace.
bool ReadCommandKeys(ShipObject& ship, FlightTurn& turn)
{
    HandleTargetKeys(ship);
    HandleStarMapKey(ship);
    HandleLandKey(ship);
    HandleBoardKey();
    HandleNearestTargetKey(ship);
    NoteTargetChange(ship);
    HandleWeaponKeys(ship);
    FaceTarget(ship, turn);
    JumpHeading(ship, turn.autoTurn);
    return !HandleJumpKey(ship, turn.autoTurn);
}

// The ship's flight: steering, thrust, regeneration and the jump's run-up.
void Fly(ShipObject& ship, FlightTurn& turn)
{
    SteerShip(ship, turn);
    CheckAfterburner(ship);
    ThrustShip(ship);
    BankShip(ship, turn);
    RegenerateShip(ship);
    JumpAlignment(ship);
    MoveShip(ship);
    JumpReadyNotice(ship);
    RunCountdowns(ship);
    ApplyChargeSlowing(ship);
    RegenerateFuel(ship);
}

// The rest of the frame: the keys of the panels and screens, the money and
// fuel limits, the cargo, the cloak and the hints.
void FinishFrame(ShipObject& ship)
{
    HandleEscortPanelKeys(ship);
    HandleFrameRateKey();
    CapCredits(ship);
    if (ship.formationDirty != 0) ArrangeFormation(0, false);
    SoundBreakUpAlarm(ship);
    HandleEject(ship);
    BurnAfterburner(ship);
    HandleJettisonKey();
    HandleSelfDestruct(ship);
    HandlePlayerInfoKey(ship);
    HandleHailKey();
    HandleMissionInfoKey(ship);
    HandleCloak(ship);
    ChangeJunkCargo();
    if (FrameCounterModulo(kHintEvery) == 0) ShowFlightHints(ship);
    ClampMoneyAndFuel(ship);
    ExploreCurrentSystem(ship);
    HandleZoomKeys();
}

}  // namespace

void HandlePlayer(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (!PrepareShip(ship)) return;
    FlightTurn turn;
    if (!ReadCommandKeys(ship, turn)) return;
    Fly(ship, turn);
    FinishFrame(ship);
}
