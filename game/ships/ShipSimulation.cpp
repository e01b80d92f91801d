/*
 * Advances one ship by one frame. HandleShip first repairs the ship's record, then gathers the
 * frame's facts in a ShipFrame and passes it through the steps in a fixed order. The steps hand
 * results on through that frame and the ship's record: Move stores the top speed that DecayCharge
 * reads, and TurnAndRecharge may push the heading out of range for WrapHeading to bring back.
 */
#include "game/ships/ShipSimulation.h"

#include <algorithm>
#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/DebugLog.h"
#include "game/flow/GameLoop.h"
#include "game/player/Cloaking.h"
#include "game/player/Governments.h"
#include "game/player/OutfitEffects.h"
#include "game/player/ShipState.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/FuelRegeneration.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipFrame.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kChargeSpeedShare = 0.7f;
constexpr float kChargePull = 0.025f;
constexpr float kCloakDrainPerFrame = 0.03333f;
constexpr float kShieldFlashFade = 0.5f;
constexpr uint32_t kSpeedMatchTicks = 30;

// One index field of a ship and the highest value it may hold; -1 stands for no reference.
struct ReferenceCheck {
    int16_t ShipObject::*field;
    int16_t last;
    const char* message;  // null: repaired without a word
};

const ReferenceCheck kReferenceChecks[] = {
    {&ShipObject::government, kGovernmentCount - 1, ") had bad govt, setting to -1\n"},
    {&ShipObject::dude, kDudeCount - 1, ") had bad dude class, setting to -1\n"},
    {&ShipObject::person, kPersonCount - 1, ") had bad person class, setting to -1\n"},
    {&ShipObject::leader, kShipSlots - 1, ") had bad parent, setting to -1\n"},
    {&ShipObject::defendedStellar, kStellarCount - 1, ") had bad defensive index, setting to -1\n"},
    {&ShipObject::missionSlot, kActiveMissionCount - 1, ") was linked to invalid mission index, setting to -1\n"},
    {&ShipObject::target, kShipSlots - 1, nullptr},
};

// Must run before the other steps: HandleShip looks up Ships[ship.target] after testing only that
// the target is not negative, so a value past the table would read outside it.
void RepairReferences(int16_t slot, ShipObject& ship)
{
    for (const ReferenceCheck& check : kReferenceChecks) {
        int16_t& value = ship.*check.field;
        if (value >= -1 && value <= check.last) continue;
        value = -1;
        if (check.message == nullptr) continue;
        DebugLogString("warning: ship index ");
        DebugLogNumber(slot);
        DebugLogString(" (type ");
        DebugLogNumber(ship.shipClass + 128);
        DebugLogString(check.message);
    }
}

void RunWeaponTimers(ShipFrame& f)
{
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ShipWeaponEntry& entry = f.ship.weapons[w];
        if (entry.count < 1) continue;
        // The timer may dip below zero for one frame: 0.4 less a step of 1 leaves -0.6, and the
        // next pass sets it to 0.
        if (entry.reload > 0.0f)
            entry.reload -= f.step;
        else
            entry.reload = 0.0f;
        // Set again after each countdown, so the weapon's timer cannot run out while the charge
        // stays full.
        if ((Weapons[w].flags2 & kWeaponHeldAtFullCharge) != 0 && f.fullCharge) entry.reload = 1.0f;
    }
    // Bays launch only once a target has been held for a reload period.
    if (f.ship.target >= 0) return;
    for (int w = 0; w < kShipWeaponEntries; ++w) {
        ShipWeaponEntry& entry = f.ship.weapons[w];
        if (entry.count >= 1 && Weapons[w].guidance == kFighterBay) entry.reload = Weapons[w].reloadTime;
    }
}

// A gap smaller than the change lands on the goal, which stops the value from swinging around it:
// 3 towards 5 by 4 gives 5, not 7.
float TowardsBy(float value, float goal, float change)
{
    if (std::abs(goal - value) < change) return goal;
    return goal > value ? value + change : value - change;
}

void MatchSpeed(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.attachedTo < 0 || ship.attachedTo >= kShipSlots) return;
    // A ship attached to its own slot has a goal of zero on both axes, so it brakes to a
    // standstill.
    const bool self = ship.attachedTo == f.slot;
    const float goalX = self ? 0.0f : Ships[ship.attachedTo].vx;
    const float goalY = self ? 0.0f : Ships[ship.attachedTo].vy;
    const float change = GetAcceleration(0) * 0.25f;
    ship.vx = TowardsBy(ship.vx, goalX, change);
    ship.vy = TowardsBy(ship.vy, goalY, change);
}

void DrainCloak(ShipFrame& f)
{
    if (!f.cloaked) return;
    // A cloak that may no longer be used starts to lift here, but this frame's drain is still
    // taken.
    if (!CanUseCloak(f.slot)) StartDecloaking(f.slot);
    const int16_t rate = GetCloakShieldDrainRate(f.slot);
    // The drain stops once the shield is below the rate. At rate 30 and step 1, a shield of 30
    // loses about 1 point, and the next frame takes nothing.
    if (rate <= 0 || rate > f.ship.shield) return;
    f.ship.shield = std::max(0.0f, f.ship.shield - rate * kCloakDrainPerFrame * f.step);
}

void Move(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    // Stored ahead of the early returns because DecayCharge needs it even when the ship does not
    // move.
    f.topSpeed = GetTopSpeed(f.slot);
    // A class with neither acceleration nor top speed stays fixed: any velocity it was given is
    // dropped before it can shift the position.
    if (f.shipClass.acceleration == 0.0f && f.shipClass.topSpeed == 0.0f) {
        ship.vx = ship.vy = 0.0f;
        return;
    }
    if (UsesSpecialMotion(f.slot)) SlewVelocityToHeading(f.slot);
    // Only the position is held in a display-only pass; the velocity has already been slewed.
    if (DisplayOnlyPass) return;
    ship.x += ship.vx * f.step;
    ship.y += ship.vy * f.step;
}

// Works on one axis at a time and leaves a component within the limit alone, so a diagonal speed
// may still exceed the limit.
void PullBackComponent(float& v, float limit, float pull)
{
    if (v > limit)
        v -= pull;
    else if (v < -limit)
        v += pull;
}

void DecayCharge(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    // The decay below may take the charge under zero; the next frame settles it at 0 here and no
    // longer limits the speed.
    if (ship.charge <= 0.0f) {
        ship.charge = 0.0f;
        return;
    }
    ship.charge -= GetChargeDecayRate(f.slot) * f.step;
    // The cap leaves a ship at least 0.3 of its top speed. With a top speed of 10, a ratio of 0.5
    // gives a limit of 5 and a full charge gives 3.
    const float ratio = std::min(GetChargeRatio(f.slot), kChargeSpeedShare);
    const float limit = (1.0f - ratio) * f.topSpeed;
    PullBackComponent(ship.vx, limit, kChargePull * f.step);
    PullBackComponent(ship.vy, limit, kChargePull * f.step);
}

void TurnAndRecharge(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (f.disabled || DisplayOnlyPass) return;
    // A running wait timer holds the heading unless countWaiting is set; the shield and armour
    // recharge either way.
    if (ship.waitTimer <= 0.0f || f.countWaiting) {
        // The angle still to turn in the rising direction, brought into 0..360. From 350 to 10 it
        // is 20, so the heading rises past 360; above 180 the other way round is shorter.
        float way = static_cast<float>(ship.desiredHeading) - ship.heading;
        while (way < 0.0f) way += 360.0f;
        while (way >= 360.0f) way -= 360.0f;
        const float turn = GetTurnRate(f.slot) * f.step;
        // The last part of a turn snaps to the desired heading, so the ship does not swing past
        // it.
        if (AngleDiff(ship.desiredHeading, static_cast<int16_t>(ship.heading)) <= turn) {
            ship.heading = ship.desiredHeading;
        } else {
            f.turnDirection = way <= 180.0f ? 1 : -1;
            ship.heading += turn * f.turnDirection;
        }
    }
    if (ship.shield < GetMaxShield(f.slot)) ship.shield += GetShieldRecharge(f.slot) * f.step;
    if (ship.armour < GetMaxArmor(f.slot)) ship.armour += GetArmorRecharge(f.slot) * f.step;
}

void WrapHeading(ShipObject& ship)
{
    if (ship.heading >= 360.0f)
        ship.heading -= 360.0f;
    else if (ship.heading < 0.0f)
        ship.heading += 360.0f;
}

void RefuelAndFade(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    float rate = 0.0f;
    if (GetFuelRegen(f.slot, &rate)) ship.fuel += rate * f.step;
    // A negative capacity is raised to 0 because std::clamp needs its low bound not to exceed its
    // high one. Fuel above the capacity is cut off here each frame.
    ship.fuel = std::clamp(ship.fuel, 0.0f, static_cast<float>(std::max(GetMaxFuel(f.slot), int32_t{0})));
    if (ship.shieldFlash > 0.0f) ship.shieldFlash = std::max(0.0f, ship.shieldFlash - kShieldFlashFade * f.step);
}

void ExpireSpeedMatch(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    const int16_t partner = ship.attachedTo;
    if (partner < 0) return;
    // A ship attached to itself has no partner to lose, so only time ends its braking. The range
    // test comes first to guard the table lookups after it.
    const bool gone = partner != f.slot && (partner >= kShipSlots || Ships[partner].active == 0 ||
                                            IsShipDisabled(partner) || IsShipDestroyed(partner));
    if (gone || TickCount() - ship.attachedStamp >= kSpeedMatchTicks) {
        ship.attachedTo = -1;
        ship.attachedStamp = 0;
    }
}

}  // namespace

void HandleShip(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    // A ship whose class is not loaded gives up its slot, since the steps below read the class
    // record.
    if (!ShipClassLoaded(ship.shipClass)) {
        ship.active = 0;
        return;
    }
    RepairReferences(slot, ship);
    ShipFrame f{slot, ship, ShipClasses[ship.shipClass], static_cast<float>(FrameStep), false, false, false, false,
                0.0f, 0};
    // The cast drops the fraction, so 0.99 is not yet full.
    f.fullCharge = static_cast<int>(GetChargeRatio(slot)) >= 1;
    // Read once for the frame: RunDisabledShip does not clear it, so a ship repaired there is
    // still treated as disabled by TurnAndRecharge.
    f.disabled = IsShipDisabled(slot);
    f.cloaked = IsShipCloaked(slot);
    f.countWaiting = AIIsCountWaiting(slot);
    // Comes before the weapon timers so that losing a target puts the fighter bays back to a full
    // reload in the same frame.
    if (ship.target >= 0 && Ships[ship.target].active == 0) ship.target = -1;

    RunWeaponTimers(f);
    RunDisabledShip(f);
    RunPersonShip(f);
    MatchSpeed(f);
    DrainCloak(f);
    Move(f);
    DecayCharge(f);
    TurnAndRecharge(f);
    WrapHeading(ship);
    RunJumpOut(f);
    RunFlight(f);
    RunDyingShip(f);
    RefuelAndFade(f);
    ExpireSpeedMatch(f);
    if (ShipGovtStandsApart(slot)) ship.engineGlow = 0;
    RunPodLaunch(f);
}

void SlewVelocityToHeading(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    FloatPoint wanted{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(ship.heading), ship.speed, &wanted);
    const float change = GetAcceleration(slot) * 4.0f * static_cast<float>(FrameStep);
    // Moves a component by the full change or, when closer than that, onto the goal. With a change
    // of 3 and a goal of 10, 2 becomes 5 and 9 becomes 10.
    const auto slew = [change](float old, float goal) {
        if (goal - change >= old) return old + change;
        if (goal + change <= old) return old - change;
        return goal;
    };
    ship.vx = slew(ship.vx, wanted.x);
    ship.vy = slew(ship.vy, wanted.y);
}
