/*
 * Plays out a destroyed ship's end as stages read from its deathTimer: at 0 or below the countdown
 * is started, above 2 the hull burns, and from there down to just above 0 the final blast goes
 * off. The blast hurts the neighbours, settles mission, cargo and person records, and then frees
 * the slot. HandleShipDestruction has to be called repeatedly while the timer is lowered
 * elsewhere, and each call does one stage.
 */
#include "game/ships/ShipDestruction.h"

#include <algorithm>
#include <cmath>

#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/missions/ActiveMissions.h"
#include "game/missions/MissionLifeCycle.h"
#include "game/player/Cargo.h"
#include "game/player/SoundPlay.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/screens/StatusMessage.h"
#include "game/ships/Damage.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "game/ships/PlayerWeapons.h"
#include "game/ships/ShipDisplayLooks.h"
#include "game/ships/ShipSimulation.h"

#include "platform/Forbidden.h"

namespace {

// Below 2 the ship simulation, which runs first, brings the countdown back
// to 0 before the display looks, and the wreck would hold its slot for ever.
constexpr int kPlayerDeathFactor = 3;
constexpr float kFinalBlastTime = 2.0f;
constexpr int16_t kSmallestBlastMass = 100;
constexpr int16_t kBlastPush = 750;
constexpr uint16_t kClassNoBlastWave = 0x0400;

constexpr int kAlarmSound = 1;  // snd 151
constexpr uint16_t kAlarmPriority = 1;
constexpr int16_t kMissionFailedText = 284;
constexpr int16_t kMessageFrames = 240;
// snd 128, 129, 130 and 371 in the interface sound table.
constexpr int kPlayerSoundsStopped[] = {4, 0, 1, 2};

constexpr int16_t kGoalDestroy = 1;
constexpr int16_t kGoalDisable = 2;
constexpr int16_t kGoalProtect = 3;
constexpr int16_t kGoalBoard = 5;
constexpr uint16_t kMissionStateKeeps = 0x0400;
constexpr int16_t kDominationPerson = 1022;
constexpr uint16_t kPersonSurvives = 0x0002;

void Burn(const ShipObject& ship, const ShipClass& shipClass, float countdown)
{
    // The chance of an explosion per call rises in steps: 1 in 8 at a countdown of 70, 1 in 4 at
    // 50, 1 in 2 at 30, and certain below 20.
    const int16_t divisor = countdown < 20.0f ? 1 : countdown < 40.0f ? 2 : countdown < 60.0f ? 4 : 8;
    if (RandomInt(divisor) != 0) return;
    // A quarter of the hull's width, and at least 1 so that the random range below is never empty.
    // A sprite 48 wide gives 12, so offsets run from -12 to 11.
    const int16_t r = std::max<int16_t>(1, static_cast<int16_t>(0.25 * GetSpriteWidth(ship.baseSprite)));
    const float x = ship.x + static_cast<float>(RandomInt(static_cast<int16_t>(2 * r)) - r);
    const float y = ship.y + static_cast<float>(RandomInt(static_cast<int16_t>(2 * r)) - r);
    const bool sound = RandomInt(4) == 0;
    CreateExplosion(x, y, shipClass.smallExplosion, 0, sound);
}

void StopPlayerSounds()
{
    for (const int index : kPlayerSoundsStopped) {
        const SoundSample* sound = InterfaceSounds[index];
        // Stops a sound only if it is loaded and playing.
        if (sound != nullptr && Sound_CountPlaying(sound) > 0) Sound_Stop(sound);
    }
}

// A square, not a circle; the dying ship's own slot is spared.
void BlastNeighbours(const ShipObject& ship, BlastWave blast)
{
    FloatPoint centre = {ship.x, ship.y};
    for (int16_t other = 0; other < kShipSlots; ++other) {
        const ShipObject& near = Ships[other];
        if (other == ship.slot || near.active == 0) continue;
        // The edge counts as inside: with a radius of 57, a ship 57 away on both axes is hit.
        if (std::fabs(near.x - ship.x) > blast.radius || std::fabs(near.y - ship.y) > blast.radius) continue;
        ApplyDamage(other, &centre, kBlastPush, blast.damage, blast.damage, ship.slot, false, false, true, true, false,
                    0);
    }
}

bool LossFailsMission(const ShipObject& ship, int16_t m)
{
    const ActiveMission& mission = ActiveMissions[m];
    const ActiveMissionState& state = ActiveMissionStates[m];
    // Only the first loss can fail a mission; once one has been counted, later losses pass through
    // here without effect.
    if (!MissionSlotInUse(state) || mission.get(Mission::shipsDestroyed) != 0) return false;
    const int16_t goal = mission.get(Mission::shipGoal);
    const bool wanted = goal == kGoalDestroy || goal == kGoalProtect ||
                        ((goal == kGoalDisable || goal == kGoalBoard) && ship.boarded == 0);
    // A mission that has already failed is not failed again, which also keeps the alarm and
    // message from repeating.
    return wanted && state.get(MissionState::failed) == 0 && (state.get(MissionState::flags) & kMissionStateKeeps) == 0;
}

void CountMissionShipLost(const ShipObject& ship)
{
    const int16_t m = ship.missionSlot;
    if (ship.slot == 0 || m < 0 || m >= kActiveMissionCount) return;
    // Asked before the loss is counted below, because LossFailsMission refuses once shipsDestroyed
    // is above 0.
    if (LossFailsMission(ship, m)) {
        PlayGameSound(EffectSounds[kAlarmSound], kAlarmPriority, EffectsVolume, EffectsVolume);
        ShowGameText(kMissionFailedText, kMessageFrames);
        QuickFailMission(m);
    }
    ActiveMission& mission = ActiveMissions[m];
    mission.set(Mission::shipsDestroyed, static_cast<int16_t>(mission.get(Mission::shipsDestroyed) + 1));
    const int16_t toAppear = mission.get(Mission::shipCount);
    // Stops at 0: a count of 3 becomes 2, while 0 or a negative count is left alone.
    if (toAppear > 0) mission.set(Mission::shipCount, static_cast<int16_t>(toAppear - 1));
}

void LosePerson(const ShipObject& ship)
{
    if (ship.person < 0 || ship.person >= kPersonCount) return;
    Person& person = PersonAt(ship.person);
    // This person is decided by chance alone, lost one time in eight; the survival flag is not
    // consulted.
    if (ship.person == kDominationPerson) {
        if (RandomInt(8) == 0) person.available = 0;
    } else if ((person.flags & kPersonSurvives) == 0) {
        person.available = 0;
    }
}

void FinalBlast(ShipObject& ship, const ShipClass& shipClass)
{
    if (ship.slot == 0) StopPlayerSounds();
    // Stays zero for a class without a blast wave or one too light for it. The final explosion is
    // still created, with radius 0.
    BlastWave blast = {0, 0};
    if ((shipClass.flags & kClassNoBlastWave) == 0) {
        blast = BlastWaveOf(shipClass.mass);
        if (blast.radius > 0) BlastNeighbours(ship, blast);
    }
    CountMissionShipLost(ship);
    // The ship's own AI type shows that it is an escort, so the class's type is used to tell
    // whether it is a trader. The transfer has to run while the slot still holds this escort,
    // before active and leader are cleared below.
    if (ship.leader == 0 && ship.aiType == kAIEscort && ship.missionSlot == -1 && IsTraderAIType(shipClass.aiType)) {
        TransferCargoShare(ship.slot);
        SyncOutfitsFromWeapons();
        CargoPanelDirty = true;
    }
    LosePerson(ship);
    CreateExplosion(ship.x, ship.y, shipClass.finalExplosion, blast.radius, true);
    HideSprite(ship.baseSprite);
    ship.active = 0;
    // Cleared along with active, so that the freed slot no longer names the player as its leader.
    ship.leader = -1;
}

}  // namespace

BlastWave BlastWaveOf(int16_t mass)
{
    if (mass < kSmallestBlastMass) return {0, 0};
    // Fractions are cut off: mass 100 gives radius 57 and damage 28, mass 1000 gives 125 and 62.
    return {static_cast<int16_t>(mass * 0.075 + 50), static_cast<int16_t>(mass * 0.0375 + 25)};
}

void HandleShipDestruction(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    if (ship.shipClass < 0 || ship.shipClass >= kShipClassCount) return;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    const float countdown = ship.deathTimer;
    if (countdown <= 0.0f) {
        const int delay = ShipDeathDelay(ship.shipClass);
        // The first call only starts the clock; burning begins on a later one. A delay of 60
        // becomes 180 for the player.
        ship.deathTimer = static_cast<float>(slot == 0 ? delay * kPlayerDeathFactor : delay);
        return;
    }
    if (countdown > kFinalBlastTime)
        Burn(ship, shipClass, countdown);
    else
        FinalBlast(ship, shipClass);
}
