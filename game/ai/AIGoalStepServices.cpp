// The goal steps of services to another ship: a customs inspection, fuel
// handed over alongside, and repairs to a disabled ship.
#include <string>

#include "game/ai/AIGoalStepRules.h"
#include "game/ai/AIGoals.h"
#include "game/ai/Customs.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/Landing.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"

#include "platform/Forbidden.h"

namespace {

// Applied to each axis on its own, so the inspector may be anywhere in a square of 200 by 200
// units centred on its target.
constexpr int32_t kInspectReach = 100;
// A tanker hands over fuel until the tank holds more than one jump, however
// large the tank.
constexpr float kRefuelledAt = 100.0f;
// Added once per call of RefuelStep, so a tank at 0 takes 101 calls: at exactly 100 it still gets
// one more unit and ends at 101.
constexpr float kFuelPerDecision = 1.0f;
constexpr int16_t kRefuelledText = 3;
constexpr int16_t kCommSound = 151;
constexpr uint16_t kCommSoundPriority = 1;
constexpr int16_t kRefuelledFrames = 240;
constexpr size_t kNameChars = 63;

// "<class>:  <done>, <player's ship>."
void AnnounceRefuelled(int16_t tanker)
{
    const int16_t shipClass = Ships[tanker].shipClass;
    // The class index is checked before the name is read; a class outside the table leaves the
    // speaker empty and the line starts with the colon.
    const std::string speaker = ShipClassInTable(shipClass) ? LandingName(ShipClasses[shipClass].name, kNameChars) : "";
    PlayFlightSound(kCommSound, kCommSoundPriority);
    ShowFlightText(speaker + ":  " + GameTextString(kRefuelledText) + ", " + LandingName(ShipName, kNameChars) + ".",
                   kRefuelledFrames);
    FuelPanelDirty = true;
    ShieldPanelDirty = true;
}

}  // namespace

// Always returns false; progress is kept in the ship's goal, target and behaviour, and the
// distance is measured afresh on each call.
bool InspectStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t target = ship.target;
    if (!ShipSlotInUse(target)) {
        ship.target = -1;
        ship.aiGoal = kGoalHiJack;
        return false;
    }
    if (AIIsWaiting(slot)) return false;
    if (!WithinAxes(ship, Ships[target], kInspectReach)) {
        ship.aiBehaviour = kBehaviourChase;
    } else if (target == 0) {
        // The errand is dropped before the call, so that a goal or target set during the
        // inspection is not wiped afterwards.
        DropErrand(ship);
        AIInspectPlayer(slot);
    } else {
        // The inspection is only acted out on the player.
        ship.aiGoal = kGoalHiJack;
        ship.target = -1;
    }
    return false;
}

bool RefuelStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t target = ship.target;
    if (!ShipSlotInUse(target)) return false;
    ship.aiBehaviour = kBehaviourChasSlw;
    // The approach box shrinks as the class turns faster: a turn rate of 4 gives a factor of 6 and
    // a limit of 90 units on each axis.
    if (!WithinAxes(ship, Ships[target], Limit(TurnFactor(ship) * 15.0f))) return false;
    if (!IsSlow(ship)) {
        ship.aiBehaviour = kBehaviourKillSpd;
        return false;
    }
    // The drift left under the slow limit is cleared, so the tanker does not slide out of the box
    // while it hands over fuel.
    ship.vx = ship.vy = 0.0f;
    ShipObject& tanked = Ships[target];
    if (tanked.fuel <= kRefuelledAt) {
        tanked.fuel += kFuelPerDecision;
        if (target == 0) FuelPanelDirty = true;
    }
    // Tested apart from the top-up, so the unit that crosses the limit ends the errand in the same
    // call, and a tank that was already above it ends the errand without receiving anything. The
    // local copy of the target is still valid after DropErrand has cleared the field.
    if (tanked.fuel > kRefuelledAt) {
        DropErrand(ship);
        if (target == 0) AnnounceRefuelled(slot);
    }
    return false;
}

bool RepairStep(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const int16_t target = ship.target;
    if (target == -1) return false;
    // The disabled state is only asked of a slot in use. A target that is gone or runs again ends
    // the errand, and true ends the goal step with it.
    if (!ShipSlotInUse(target) || !IsShipDisabled(target)) {
        DropErrand(ship);
        return true;
    }
    ship.navTarget = target;
    // With a turn rate of 4 the distance is 6 * 30 + 50 = 230 units before Reach allows for
    // special motion.
    const int32_t d = Reach(slot, TurnFactor(ship) * 30.0f + 50.0f);
    ship.aiBehaviour = WithinAxes(ship, Ships[target], d) ? kBehaviourBoard : kBehaviourChasSlw;
    return false;
}
