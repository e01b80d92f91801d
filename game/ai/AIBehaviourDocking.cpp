// Behaviours that bring a ship alongside another: boarding a disabled ship
// to plunder or repair it, and a fighter returning to its carrier.

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ai/AIBehaviourSteps.h"
#include "game/ai/AIGoals.h"
#include "game/ai/AIWeapons.h"
#include "game/ai/Plunder.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/PilotFile.h"
#include "game/player/FlightSounds.h"
#include "game/player/FlightText.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kDocked = 3.0f;
constexpr float kTransaction = 100.0f;
constexpr int16_t kRepairedText = 384;
constexpr int16_t kRepairedFrames = 240;
constexpr uint16_t kRepairedSoundPriority = 1;
constexpr float kCreepFactor = 10.0f;

std::string PascalText(const uint8_t* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// The repaired ship is brought just past the point where it counts as
// disabled. A ship its government or a mission keeps disabled stays so at any
// armour, so the maximum bounds the repair.
void RepairArmour(int16_t slot)
{
    ShipObject& ship = Ships[slot];
    const float most = GetMaxArmor(slot);
    while (ship.armour < most && IsShipDisabled(slot)) {
        const float next = std::min(ship.armour + 1.0f, most);
        if (next <= ship.armour) break;  // past the whole numbers a float holds
        ship.armour = next;
    }
}

void TellPlayerRepaired(const ShipObject& repairer)
{
    PlayFlightSound(kCancelSound, kRepairedSoundPriority);
    std::string text = ShipClassInTable(repairer.shipClass) ? PascalText(ShipClasses[repairer.shipClass].name) : "";
    text += ":  " + GameTextString(kRepairedText) + ", " + PascalText(ShipName) + ".";
    ShowFlightText(text, kRepairedFrames);
    ShieldPanelDirty = true;
    TargetPanelDirty = true;
}

void EndErrand(ShipObject& ship)
{
    ship.waitTimer = kTransaction;
    ship.aiGoal = kGoalUnPlunder;
    ship.defendedStellar = -1;
    ship.aiBehaviour = kBehaviourLoJack;
}

// Alongside and matched: the boarding party goes over, and once the
// countdown reaches the transaction the errand is done.
void Docked(BehaviourFrame& f, int16_t n)
{
    ShipObject& ship = f.ship;
    ShipObject& victim = Ships[n];
    const float c = ship.waitTimer;
    if (c <= 0.0f) {
        if (ship.aiGoal == kGoalUnPlunder) return;
        victim.beingBoarded = 1;
        ship.waitTimer = static_cast<float>(RandomInt(80) + 100);
    } else if (c > kTransaction) {
        return;
    } else if (ship.aiGoal == kGoalRepair) {
        victim.beingBoarded = 0;
        RepairArmour(n);
        if (n == 0) TellPlayerRepaired(ship);
        EndErrand(ship);
        ship.target = ship.navTarget = -1;
    } else if (ship.aiGoal == kGoalPlunder) {
        EndErrand(ship);
        AIPlunderShip(f.slot, n);
        ship.target = ship.navTarget = -1;
    }
}

}  // namespace

void StepBoard(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    const int16_t n = ship.navTarget;
    const ShipObject* other = LinkedShip(n);
    if (other == nullptr) return;
    const float rx = ship.vx - other->vx;
    const float ry = ship.vy - other->vy;
    if (std::fabs(rx) >= kMatched || std::fabs(ry) >= kMatched) {
        if (UsesSpecialMotion(f.slot)) {
            ship.thrust = ship.speedLimit = 0.0f;
            if (ship.speed > 0.0f) ship.speed = std::max(ship.speed - f.acceleration * f.step, 0.0f);
        } else {
            ship.desiredHeading = OppositeOf(rx, ry);
            if (Facing(f, f.turn + 1.0f)) Burn(f);
            DampRelativeMotion(ship, *other, rx, ry);
        }
        return;
    }
    ship.desiredHeading = WholeHeading(*other);
    ship.vx = other->vx;
    ship.vy = other->vy;
    if (AxisDistance(ship.x, other->x) > kDocked || AxisDistance(ship.y, other->y) > kDocked) {
        ship.speed = 0.0f;
        FloatPoint at = PositionOf(ship);
        MoveByAngle(BearingTo(f, PositionOf(*other)), f.step, &at);
        ship.x = at.x;
        ship.y = at.y;
        return;
    }
    Docked(f, n);
}

void StepDock(BehaviourFrame& f)
{
    ShipObject& ship = f.ship;
    const ShipObject* carrier = LinkedShip(ship.navTarget);
    if (carrier == nullptr || IsShipDestroyed(f.slot) || f.disabled) {
        ship.aiGoal = kGoalHiJack;
        ship.aiBehaviour = kBehaviourLoJack;
        return;
    }
    if (carrier->active == 0 || carrier->systemIndex != ship.systemIndex) {
        if (ShipClassInTable(ship.shipClass)) ship.aiType = ShipClasses[ship.shipClass].aiType;
        ship.aiGoal = kGoalHiJack;
        return;
    }
    ship.desiredHeading = BearingTo(f, PositionOf(*carrier));
    if (Facing(f, f.turn + 1.0f)) Burn(f);
    const auto reach = static_cast<float>(GetShipClassSpriteSize(carrier->shipClass));
    if (AxisDistance(ship.x, carrier->x) <= reach && AxisDistance(ship.y, carrier->y) <= reach) {
        RecoverFighter(f.slot);
        return;
    }
    const float s = f.acceleration * kCreepFactor * f.step;
    if (const ShipObject* leader = LinkedShip(ship.leader)) {
        CreepToward(ship.x, leader->x, s);
        CreepToward(ship.y, leader->y, s);
    }
    // Never below 0: the physics would fly that as an arrival's scripted
    // motion and end the errand before the fighter is home.
    ship.speedLimit = std::max(0.0f, ship.speedLimit - s);
}
