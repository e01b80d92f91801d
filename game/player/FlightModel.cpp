/*
 * Flies the ship in slot 0, changing its heading, velocity, glow, fuel and shield in place. The
 * rates are asked for slot 0, so the ship passed in must be that slot's object. SteerShip leaves
 * the turn it made in FlightTurn, where BankShip reads it, and CheckAfterburner sets AfterburnerOn
 * before ThrustShip and BurnAfterburner use it. BurnAfterburner moves the two speed caps that
 * MoveShip clamps to. Ships with special motion work on a scalar speed, while the others add their
 * thrust straight to vx and vy.
 */
#include "game/player/FlightModel.h"

#include <algorithm>
#include <cmath>

#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightKeys.h"
#include "game/player/OutfitEffects.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/StatusBar.h"
#include "game/ships/FuelRegeneration.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShipEquipment.h"
#include "game/ships/ShipSimulation.h"
#include "platform/Ticks.h"

#include "platform/Forbidden.h"

float SpeedCapX = 0.0f;
float SpeedCapY = 0.0f;
bool AfterburnerOn = false;

namespace {

constexpr uint32_t kMotionMatchTicks = 30;
constexpr float kMotionMatchShare = 0.25f;
constexpr float kReverseMinimum = 0.05f;
constexpr float kAfterburnerSpeed = 1.8f;
constexpr float kAfterburnerPush = 2.75f;
constexpr float kAfterburnerDrag = 0.99f;
constexpr float kCapFall = 0.4f;
constexpr int16_t kCruiseGlow = 24;
constexpr int16_t kBurnGlow = 32;
constexpr float kMaxBank = 16.0f;
constexpr float kBankedFrame = 6.0f;
constexpr uint16_t kBankGlows = 0x0002;
constexpr int16_t kBankGlowRise = 2;
constexpr float kJumpBankEnd = 30.0f;
constexpr float kSpecialDrift = 0.985f;
constexpr float kSpecialGlowShare = 0.75f;

float Step() { return static_cast<float>(FrameStep); }

// Lands exactly on the goal once it is within reach, so the value cannot swing around it: from 1
// towards 0 by 0.4 it gives 0.6, 0.2, then 0.
float Towards(float value, float goal, float change)
{
    if (std::abs(goal - value) <= change) return goal;
    return goal > value ? value + change : value - change;
}

void RaiseGlow(ShipObject& ship, int16_t by, int16_t limit)
{
    // A glow already above the limit is left alone, so cruising thrust does not cut an
    // afterburner's 32 down to 24.
    if (ship.engineGlow < limit) ship.engineGlow = static_cast<int16_t>(std::min<int>(ship.engineGlow + by, limit));
}

void LowerGlow(ShipObject& ship)
{
    if (ship.engineGlow > 0) --ship.engineGlow;
}

bool Banks(const ShipObject& ship)
{
    return ShipClassLoaded(ship.shipClass) && (ShipClasses[ship.shipClass].animFlags & kAnimBanking) != 0;
}

void Reverse(ShipObject& ship, FlightTurn& turn)
{
    if (UsesSpecialMotion(0)) {
        ship.speed = std::max(0.0f, ship.speed - GetAcceleration(0) * Step());
        return;
    }
    // Almost at rest on both axes there is no useful direction to turn against, so the ship keeps
    // its heading.
    if (std::abs(ship.vx) < kReverseMinimum && std::abs(ship.vy) < kReverseMinimum) return;
    // The bearing from the point (vx, vy) x 100 to the origin: the heading
    // against the motion.
    ship.desiredHeading = DeltaToAngle(ship.vx * 100.0f, ship.vy * 100.0f);
    turn.autoTurn = true;
}

void AutoTurn(ShipObject& ship, FlightTurn& turn, float rate)
{
    float d = static_cast<float>(ship.desiredHeading) - ship.heading;
    while (d < 0.0f) d += 360.0f;
    while (d >= 360.0f) d -= 360.0f;
    // The difference, brought into 0..360, picks the shorter way round: from 350 to 10 it is 20,
    // so the ship turns clockwise; from 10 to 350 it is 340, so anticlockwise.
    const float apart = std::min(d, 360.0f - d);
    // Within one step of the goal the ship holds still; turning on would carry it past and back
    // again. The turn stays 0, so BankShip levels the ship.
    if (apart <= rate) return;
    turn.turn = d > 180.0f ? -1 : 1;
    ship.heading += rate * turn.turn;
}

}  // namespace

bool IsJumping(const ShipObject& ship) { return ship.jumpTimer > 0.0f; }

void MatchMotion(ShipObject& ship)
{
    const int16_t partner = ship.attachedTo;
    if (partner == -1) return;
    const bool self = partner == ship.slot;
    // The range test comes first, so Ships is not indexed with a bad slot. A ship matched to
    // itself skips the partner's state and simply slows to rest.
    const bool gone = partner < 0 || partner >= kShipSlots ||
                      (!self && (Ships[partner].active == 0 || IsShipDisabled(partner) || IsShipDestroyed(partner)));
    if (gone) {
        ship.attachedTo = -1;
        ship.attachedStamp = 0;
        return;
    }
    const float change = GetAcceleration(0) * kMotionMatchShare;
    ship.vx = Towards(ship.vx, self ? 0.0f : Ships[partner].vx, change);
    ship.vy = Towards(ship.vy, self ? 0.0f : Ships[partner].vy, change);
    if (TickCount() - ship.attachedStamp >= kMotionMatchTicks) ship.attachedTo = -1;
}

void SteerShip(ShipObject& ship, FlightTurn& turn)
{
    const bool disabled = IsShipDisabled(0);
    if (FlightKeyDown(kReverseKey) && !IsJumping(ship) && !disabled) Reverse(ship, turn);
    // The turn rate is rounded before the frame step scales it: 2.4 counts as 2, which is 3
    // degrees at a step of 1.5.
    const float rate = std::round(GetTurnRate(0)) * Step();
    if (turn.autoTurn) {
        // A jump blocks the turn keys but not this turn, which hyperspace braking needs.
        if (!disabled) AutoTurn(ship, turn, rate);
    } else if (!IsJumping(ship) && !disabled) {
        const bool left = FlightKeyDown(kTurnLeftKey);
        const bool right = FlightKeyDown(kTurnRightKey);
        if (left != right) {
            turn.turn = right ? 1 : -1;
            ship.heading += rate * turn.turn;
        }
    }
    ship.heading = WrapHeadingOnce(ship.heading);
}

void CheckAfterburner(ShipObject& ship)
{
    // Cleared first, so that every early return leaves the afterburner off for this frame.
    AfterburnerOn = false;
    if (!FlightKeyDown(kAfterburnerKey) || IsShipDisabled(0)) return;
    AfterburnerOn = ShipHasAfterburner(0) && !IsJumping(ship) && ship.fuel > 0.0f && ship.waitTimer <= 0.0f &&
                    GetAfterburnerFuel(0) <= ship.fuel;
}

void ThrustShip(ShipObject& ship)
{
    const bool thrust = FlightKeyDown(kThrustKey) && ship.waitTimer <= 0.0f && !IsJumping(ship) && !IsShipDisabled(0);
    if (!thrust) {
        LowerGlow(ship);
        return;
    }
    const float push = GetAcceleration(0) * Step();
    const float top = GetTopSpeed(0);
    if (UsesSpecialMotion(0)) {
        ship.speed = std::min(ship.speed + push, top);
    } else {
        FloatPoint v{ship.vx, ship.vy};
        // AddThrust gets the heading cut to whole degrees, and a limit 1.8 times higher while the
        // afterburner burns: 540 for a top speed of 300.
        AddThrust(static_cast<int16_t>(ship.heading), push, &v, AfterburnerOn ? top * kAfterburnerSpeed : top);
        ship.vx = v.x;
        ship.vy = v.y;
    }
    RaiseGlow(ship, 1, kCruiseGlow);
}

void BankShip(ShipObject& ship, const FlightTurn& turn)
{
    if (Banks(ship)) {
        const float step = Step();
        if (turn.turn > 0) {
            ship.bank = std::min(ship.bank + step, kMaxBank);
        } else if (turn.turn < 0) {
            ship.bank = std::max(ship.bank - step, -kMaxBank);
        } else {
            // The ship levels twice as fast as it leans: 16 steps out to the full bank, 8 back.
            ship.bank = Towards(ship.bank, 0.0f, 2.0f * step);
        }
        // While auto-turning both sides count, so the banked frame stays until the bank itself
        // falls to 6. With the turn keys released it goes at once, even at a bank of 10.
        const bool right = turn.turn > 0 || turn.autoTurn;
        const bool left = turn.turn < 0 || turn.autoTurn;
        ship.bankFrame = right && ship.bank > kBankedFrame ? 1 : left && ship.bank < -kBankedFrame ? -1 : 0;
        if (ship.bankFrame != 0 && (ShipClasses[ship.shipClass].animFlags & kBankGlows) != 0)
            RaiseGlow(ship, kBankGlowRise, kCruiseGlow);
    }
    if (ship.waitTimer > 0.0f || IsJumping(ship)) {
        if (ship.jumpTimer > kJumpBankEnd) ship.bank = 0.0f;
        // ThrustShip also dims the glow in these states, so together they take off two a frame.
        LowerGlow(ship);
    }
}

void RegenerateShip(ShipObject& ship)
{
    if (IsShipDestroyed(0) || IsShipDisabled(0)) return;
    const float step = Step();
    if (ship.shield < GetMaxShield(0)) {
        ship.shield += GetShieldRecharge(0) * step;
        ShieldPanelDirty = true;
    }
    // Armour recharges only while RepairLockout is below 0; at exactly 0 it still waits.
    if (ship.armour < GetMaxArmor(0) && RepairLockout < 0.0f) ship.armour += GetArmorRecharge(0) * step;
}

void MoveShip(ShipObject& ship)
{
    const float step = Step();
    if (UsesSpecialMotion(0)) {
        ship.speed = std::min(ship.speed, SpeedCapX);
        if (IsShipDisabled(0)) {
            ship.speed *= kSpecialDrift;
            LowerGlow(ship);
        } else {
            const float top = GetTopSpeed(0);
            // At top speed the share is 0.75 x 32 = 24, the cruising glow, and at half speed 12. A
            // top speed of 0 gives no glow instead of a division by zero.
            const double share = top > 0.0f ? ship.speed * kSpecialGlowShare * 32.0 / top : 0.0;
            const auto goal = static_cast<int16_t>(std::min(std::round(share), static_cast<double>(kCruiseGlow)));
            if (ship.engineGlow < goal) ++ship.engineGlow;
            if (ship.engineGlow > goal) --ship.engineGlow;
        }
        SlewVelocityToHeading(0);
    }
    // Each axis is clamped alone, so a diagonal may be faster than the cap: with caps of 300, both
    // axes can hold 300. The caps must not be negative, or the clamp's bounds would cross.
    ship.vx = std::clamp(ship.vx, -SpeedCapX, SpeedCapX);
    ship.vy = std::clamp(ship.vy, -SpeedCapY, SpeedCapY);
    ship.x += ship.vx * step;
    ship.y += ship.vy * step;
}

void BurnAfterburner(ShipObject& ship)
{
    const float top = GetTopSpeed(0);
    const float accel = GetAcceleration(0);
    if (!AfterburnerOn) {
        // The fall is per call, not scaled by the frame step: with a top speed of 300 and an
        // acceleration of 10, a cap of 540 loses 4 a frame and is back after 60. The maximum also
        // lifts a cap from its initial 0 straight to the top speed.
        for (float* cap : {&SpeedCapX, &SpeedCapY}) *cap = std::max(*cap - accel * kCapFall, top);
        if (ship.engineGlow >= kCruiseGlow + 1) --ship.engineGlow;
        return;
    }
    const float limit = top * kAfterburnerSpeed;
    SpeedCapX = SpeedCapY = limit;
    // The push is a burst of its own, not a rate: the frame step does not scale it.
    if (UsesSpecialMotion(0)) {
        ship.speed = std::min(ship.speed + accel * kAfterburnerPush, limit);
    } else {
        FloatPoint u{0.0f, 0.0f};
        FloatPoint m{0.0f, 0.0f};
        MoveByAngle(static_cast<int16_t>(ship.heading), accel * kAfterburnerPush, &u);
        MoveByAngle(static_cast<int16_t>(ship.heading), limit, &m);
        // Pushes one axis until it passes its share of the full afterburner speed, then lets it
        // decay by 1 percent a frame. With a push of 20 and a share of 300, 290 becomes 310, and
        // the next frame 306.9.
        const auto axis = [](float& v, float push, float most) {
            if ((push > 0.0f && v < most) || (push <= 0.0f && v > most))
                v += push;
            else
                v *= kAfterburnerDrag;
        };
        axis(ship.vx, u.x, m.x);
        axis(ship.vy, u.y, m.y);
    }
    // CheckAfterburner asks for the fuel of one whole step only, so a longer frame can burn more
    // than is left; the tank then stops at 0.
    ship.fuel = std::max(0.0f, ship.fuel - GetAfterburnerFuel(0) * Step());
    if (FrameCounterModulo(4) == 0) FuelPanelDirty = true;
    // With the thrust key up ThrustShip takes one off each frame, so a rise of 2 here still gains
    // one.
    RaiseGlow(ship, FlightKeyDown(kThrustKey) ? 1 : 2, kBurnGlow);
    if (ship.engineGlow >= kBurnGlow + 1) --ship.engineGlow;
}

void RegenerateFuel(ShipObject& ship)
{
    float rate = 0.0f;
    if (GetFuelRegen(0, &rate)) {
        // Comparing rounded values redraws the panel only when the whole number changes: 10.2 to
        // 10.4 does not, 10.4 to 10.6 does.
        const float before = std::round(ship.fuel);
        ship.fuel += rate * Step();
        if (std::round(ship.fuel) != before) FuelPanelDirty = true;
    }
    // Applied even without regeneration, so fuel above a reduced maximum is cut as well.
    const auto most = static_cast<float>(GetMaxFuel(0));
    if (ship.fuel > most) ship.fuel = most;
}
