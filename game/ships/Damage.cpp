/*
 * Applies one hit to one ship and carries its consequences through the game. ApplyDamage notes
 * whether the victim was already disabled or destroyed, pushes it, takes shield and armour, and
 * compares the new state with the old. Crimes, mission counts, loss of an escort and the player's
 * messages hang on that comparison, so a later hit on the same wreck does not charge them again.
 * The AI's answer, the shield flash and decloaking come last.
 */
#include "game/ships/Damage.h"

#include <algorithm>
#include <cmath>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Cargo.h"
#include "game/player/Cloaking.h"
#include "game/player/CombatRating.h"
#include "game/player/Crime.h"
#include "game/player/FlightModel.h"
#include "game/player/Governments.h"
#include "game/player/PlayerDamage.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/DamageReaction.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/SystemRules.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kMissionFailedText = 284;
constexpr int16_t kPlayerDisabledText = 287;
constexpr int16_t kPlayerDestroyedText = 288;
constexpr int kAlarmSound = 1;  // snd 151
constexpr uint16_t kAlarmPriority = 1;
constexpr int16_t kMessageFrames = 240;

constexpr float kPullCancelDistance = 50.0f;
constexpr float kAfterburnerSpeedFactor = 1.8f;
constexpr float kShieldFloor = -0.1f;
constexpr float kFlashFrames = 32.0f;
constexpr float kPlayerDisabledFrames = 300.0f;
constexpr float kFullCloak = 32.0f;

constexpr uint16_t kClassTenthDisable = 0x0010;
constexpr uint16_t kClassNotPushed = 0x0400;
constexpr uint16_t kMissionKeepsDisabled = 0x0400;
constexpr uint16_t kMissionFailsWithPlayer = 0x0004;
constexpr int16_t kGoalNotDisabled = 3;
constexpr int16_t kCrimeDisable = 1;
constexpr int16_t kCrimeDestroy = 3;

bool InSlots(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

void Alarm() { PlayGameSound(EffectSounds[kAlarmSound], kAlarmPriority, EffectsVolume, EffectsVolume); }

bool MissionFailed(int16_t m) { return ActiveMissionStates[m].get(MissionState::failed) != 0; }
uint16_t MissionFlags(int16_t m, SlotFlags field) { return ActiveMissions[m].get(field); }

// Only the first such mission fails, whatever the others hold.
void FailMissionBoundToPlayer()
{
    for (int16_t m = 0; m < kActiveMissionCount; ++m) {
        if (!MissionSlotInUse(ActiveMissionStates[m]) || MissionFailed(m)) continue;
        if ((MissionFlags(m, Mission::flags2) & kMissionFailsWithPlayer) == 0) continue;
        Alarm();
        QuickFailMission(m);
        ShowGameText(kMissionFailedText, kMessageFrames);
        return;
    }
}

// The player's side is the player's own ship and ships led directly by slot 0.
bool IsPlayersSide(int16_t attacker) { return attacker == 0 || (InSlots(attacker) && Ships[attacker].leader == 0); }

// The push is divided by the ship's mass, so 100 against a mass of 50 adds 2; the caller makes
// sure the mass is above zero. A negative push pulls towards the impact. The result is clamped to
// the ship's own top speed, or 1.8 times that for the player on afterburner when no gravity was
// applied.
void Push(ShipObject& ship, const ShipClass& shipClass, FloatPoint impact, int16_t push)
{
    FloatPoint velocity = {ship.vx, ship.vy};
    const FloatPoint position = {ship.x, ship.y};
    AddThrust(AngleBetween(impact, position), static_cast<float>(push) / shipClass.mass, &velocity, shipClass.topSpeed);
    float limit = GetTopSpeed(ship.slot);
    if (ship.slot == 0 && AfterburnerOn && !GravityApplied) limit *= kAfterburnerSpeedFactor;
    ClampVector(&velocity, limit);
    ship.vx = velocity.x;
    ship.vy = velocity.y;
}

void TakeArmour(ShipObject& ship, int16_t damage, bool disableOnly)
{
    if (damage <= 0) return;
    // A disable-only hit that would kill leaves 1 point: armour 20 against damage 30 ends at 1.
    // Armour already at zero or below gets no such protection.
    if (disableOnly && ship.armour > 0.0f && ship.armour - damage <= 0.0f)
        ship.armour = 1.0f;
    else
        ship.armour -= damage;
}

void TakeDamage(ShipObject& ship, int16_t armourDamage, int16_t shieldDamage, bool disableOnly, bool throughShields)
{
    if (throughShields) {
        TakeArmour(ship, armourDamage, disableOnly);
        return;
    }
    if (shieldDamage > 0) ship.shield -= shieldDamage;
    // Tested after the shield loss, so the hit that brings the shield down also does its full
    // armour damage. A shield of 10 hit for 15 falls to -5 and armour is hit; hit for 8 it keeps 2
    // and armour is untouched.
    if (ship.shield <= 0.0f) TakeArmour(ship, armourDamage, disableOnly);
    // A shield can be driven only a tenth of its maximum below zero: with a maximum of 40 it stops
    // at -4.
    ship.shield = std::max(ship.shield, kShieldFloor * GetMaxShield(ship.slot));
}

// Counts a mission's ship the first time a hit disables it. If none was disabled before, the goal
// is 3 and the mission's flag does not allow it, the mission fails first.
void CountSpecialShipDisabled(const ShipObject& ship, bool newlyDisabled)
{
    const int16_t m = ship.missionSlot;
    if (m < 0 || m >= kActiveMissionCount || ship.defendedStellar >= 0 || !newlyDisabled) return;
    if (!MissionSlotInUse(ActiveMissionStates[m])) return;
    const int16_t disabledBefore = ActiveMissions[m].get(Mission::shipsDisabled);
    if (!MissionFailed(m) && disabledBefore == 0 && ActiveMissions[m].get(Mission::shipGoal) == kGoalNotDisabled &&
        (MissionFlags(m, Mission::flags) & kMissionKeepsDisabled) == 0) {
        Alarm();
        ShowGameText(kMissionFailedText, kMessageFrames);
        QuickFailMission(m);
    }
    // The count is read again because QuickFailMission may have run since disabledBefore was
    // taken.
    ActiveMissions[m].set(Mission::shipsDisabled,
                          static_cast<int16_t>(ActiveMissions[m].get(Mission::shipsDisabled) + 1));
}

// A disabled escort is no longer the player's; the ship simulation may take
// it back later by its capture kind.
void LeavePlayersFleet(ShipObject& ship, const ShipClass& shipClass)
{
    // Called for each hit on a disabled ship, but the leader is cleared below, so the rest runs
    // once. Mission ships and the player's own are left alone.
    if (ship.slot == 0 || ship.leader != 0 || ship.missionSlot >= 0) return;
    // Records how the ship belonged to the player: 0 a fighter, 1 a hired escort, 2 any other.
    ship.captureKind = ship.aiType == kAIFighter ? 0 : ship.hiredEscort != 0 ? 1 : 2;
    ship.leader = -1;
    if (ship.aiType == kAIEscort && IsTraderAIType(shipClass.aiType)) {
        TransferCargoShare(ship.slot);
        CargoPanelDirty = true;
        DrawCargoPanel();
    }
    // Comes last because the tests above still need the AI type the ship had in the fleet.
    ship.aiType = shipClass.aiType;
}

void ChargeCrimes(const ShipObject& ship, int16_t attacker, bool newlyDisabled, bool wasDestroyed,
                  const ShipClass& shipClass)
{
    if (!IsPlayersSide(attacker) || ship.defendedStellar >= 0) return;
    const int16_t current = GetCurrentSystem();
    if (newlyDisabled) CommitCrime(current, ship.government, kCrimeDisable, ship.missionSlot);
    // A single hit can be charged both as disabling and as destroying, but a ship already
    // destroyed is not charged or counted as a kill again.
    if (ship.armour <= 0.0f && !wasDestroyed && !ShipGovtStandsApart(ship.slot)) {
        CommitCrime(current, ship.government, kCrimeDestroy, ship.missionSlot);
        AddKills(shipClass.strength);
    }
}

}  // namespace

bool DamageMessageShown = false;

void ApplyDamage(int16_t victim, const FloatPoint* impact, int16_t push, int16_t armourDamage, int16_t shieldDamage,
                 int16_t attacker, bool counted, bool aimed, bool disableOnly, bool resetArmourOnDisabling,
                 bool throughShields, int16_t provocationWeight)
{
    if (!ShipSlotInTable(victim)) return;
    ShipObject& ship = Ships[victim];
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount - 1 || ship.active == 0) return;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    const bool attackerShip = InSlots(attacker);

    // A ship out for plunder, or one whose leader is, only disables its own target, so there is
    // something left to board. Slot 0 is excluded as attacker and as leader, so the player's shots
    // are unaffected.
    if (counted && attacker >= 1 && attackerShip && Ships[attacker].target == victim) {
        const int16_t leader = Ships[attacker].leader;
        if (AIGoalIsPlunder(attacker) || (leader >= 1 && InSlots(leader) && AIGoalIsPlunder(leader)))
            disableOnly = true;
    }
    // Taken before any damage; newlyDisabled depends on it.
    const bool wasDisabled = IsShipDisabled(victim);
    // A pull stops once the victim is within 50 of the attacker on either axis.
    if (push < 0 && counted && attackerShip &&
        (std::fabs(ship.x - Ships[attacker].x) < kPullCancelDistance ||
         std::fabs(ship.y - Ships[attacker].y) < kPullCancelDistance))
        push = 0;
    if (push != 0 && ship.jumpTimer <= 0.0f && impact != nullptr && shipClass.mass > 0 &&
        (shipClass.flags & kClassNotPushed) == 0)
        Push(ship, shipClass, *impact, push);
    const bool wasDestroyed = IsShipDestroyed(victim);

    TakeDamage(ship, armourDamage, shieldDamage, disableOnly, throughShields);

    const bool disabled = IsShipDisabled(victim);
    const bool newlyDisabled = disabled && !wasDisabled;
    // Lifts the armour back to just above the disabling share: a maximum of 300 gives 31 or about
    // 101. It runs before ChargeCrimes, so a blow that would have destroyed the ship is charged as
    // disabling only.
    if (resetArmourOnDisabling && newlyDisabled) {
        const float share = (shipClass.flags & kClassTenthDisable) != 0 ? 0.1f : 0.3333f;
        ship.armour = GetMaxArmor(victim) * share + 1.0f;
    }
    ChargeCrimes(ship, attacker, newlyDisabled, wasDestroyed, shipClass);
    if (disabled) {
        CountSpecialShipDisabled(ship, newlyDisabled);
        LeavePlayersFleet(ship, shipClass);
        if (victim == 0 && newlyDisabled) {
            Alarm();
            ShowGameText(kPlayerDisabledText, kMessageFrames);
            RepairLockout = kPlayerDisabledFrames;
            ship.armour = std::trunc(ship.armour);
            FailMissionBoundToPlayer();
        }
    }
    // wasDestroyed keeps the message and the mission failure from repeating on later hits.
    if (victim == 0 && IsShipDestroyed(0) && !wasDestroyed) {
        Alarm();
        ShowGameText(kPlayerDestroyedText, kMessageFrames);
        FailMissionBoundToPlayer();
    }

    const DamageHit hit = {victim, attacker, armourDamage, shieldDamage, counted, aimed, provocationWeight};
    // Read after LeavePlayersFleet, so an escort disabled by this hit is judged by its class's AI
    // type. Damage a ship does to itself is never answered.
    if (attacker != victim && counted && ship.aiType >= kAITrader && ship.jumpTimer <= 0.0f && ShipReactsToHit(hit))
        AnswerHit(hit);

    if (!throughShields) ship.shieldFlash = kFlashFrames;
    if (victim == 0) StatusBarDirty = true;
    // A counted hit uncovers a ship that is fully cloaked or whose cloak direction is above zero.
    if (counted && ship.cloakSight[2] == 1 && (ship.cloakLevel == kFullCloak || ship.cloakDirection > 0))
        StartDecloaking(victim);
}
