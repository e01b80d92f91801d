// A dying ship's last frames: the countdown, the escort link dropped, the
// person's pod and the explosions of its second half, and one try of its pod
// bay.

#include <algorithm>

#include "game/data/AITypes.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Cargo.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/StatusPanels.h"
#include "game/player/Util.h"
#include "game/ships/Effects.h"
#include "game/ships/Escorts.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipBays.h"
#include "game/ships/ShipFrame.h"
#include "game/ships/ShipSimulation.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kShortestDeathDelay = 2;
constexpr int16_t kShortestExplosionInterval = 10;
constexpr float kExplosionShare = 0.4f;
constexpr uint16_t kPersonThrowsPod = 0x0002;  // the person's flags
constexpr uint16_t kGovernmentNoPods = 0x0100;
constexpr int kBlastSound = 5;  // snd 372 of the interface sounds
constexpr uint16_t kBlastPriority = 5;
constexpr int16_t kPodChance = 3;

void Blast(const ShipObject& ship)
{
    AddPodEffect(ship);
    PlaySoundAt(InterfaceSounds[kBlastSound], kBlastPriority, FloatPoint{ship.x, ship.y},
                FloatPoint{Ships[0].x, Ships[0].y});
}

// Frees a dying ship from the player. It is called on every dying frame, but the leader is -1
// after the first, so the cargo share is handed over just once.
void LeaveEscort(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.leader != 0) return;
    // Must be tested before aiType is put back to the class's own below, which would hide that the
    // ship was an escort.
    if (ship.aiType == kAIEscort && IsTraderAIType(f.shipClass.aiType)) {
        TransferCargoShare(f.slot);
        StatusBarDirty = true;
        DrawCargoPanel();
    }
    ship.leader = -1;
    ship.aiType = f.shipClass.aiType;
}

bool ThrowsPersonPod(const ShipObject& ship)
{
    if (ship.person < 0 || (PersonAt(ship.person).flags & kPersonThrowsPod) == 0) return false;
    // A person without a government may throw a pod; a government can forbid it by its flag.
    return ship.government < 0 || (Governments[ship.government].flags & kGovernmentNoPods) == 0;
}

}  // namespace

int16_t ShipDeathDelay(int16_t shipClass)
{
    if (shipClass < 0 || shipClass >= kShipClassCount) return kShortestDeathDelay;
    // The floor of 2 keeps the half used by RunDyingShip at 1 or more; a delay of 1 would halve to
    // 0 and leave no second half.
    return std::max(ShipClasses[shipClass].deathDelay, kShortestDeathDelay);
}

int16_t DeathExplosionInterval(int16_t deathDelay, int16_t explosions, double step)
{
    if (explosions <= 0) return kShortestExplosionInterval;
    // A delay of 120 with 4 explosions gives 30, and 0.4 of that is 12. At a step of 0.5 this
    // becomes 24 frames, so the pace in time stays the same.
    int interval = static_cast<int>(static_cast<float>(deathDelay / explosions) * kExplosionShare);
    interval = std::max(interval, int{kShortestExplosionInterval});
    if (step > 0.0) interval = static_cast<int>(interval / step);
    // The lower bound of 1 matters because the result is used as a modulus: 10 at a step of 20
    // would truncate to 0.
    return static_cast<int16_t>(std::clamp(interval, 1, int{INT16_MAX}));
}

void RunDyingShip(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.deathTimer <= 0.0f) return;
    // Counts by a whole 1 and not by FrameStep, because the pod test below waits for the timer to
    // equal the half exactly.
    if (!DisplayOnlyPass) ship.deathTimer -= 1.0f;
    LeaveEscort(f);
    const int16_t delay = ShipDeathDelay(ship.shipClass);
    // The whole-number half: an odd delay's exact half is never reached.
    const int16_t half = static_cast<int16_t>(delay / 2);
    if (ship.deathTimer == static_cast<float>(half) && ThrowsPersonPod(ship)) Blast(ship);
    const int16_t explosions = f.shipClass.deathExplosions;
    if (ship.deathExplosions <= 0 || ship.deathTimer > half || explosions <= 0) return;
    const int16_t interval = DeathExplosionInterval(delay, explosions, FrameStep);
    // The first explosion comes as soon as the second half starts, while the count is still the
    // class's full number; the later ones wait for the frame counter.
    if (FrameCounterModulo(interval) == 0 || ship.deathExplosions == explosions) {
        --ship.deathExplosions;
        Blast(ship);
    }
}

// Needs the timer still above 0 and in its second half, and tries the bay on the first such frame.
void RunPodLaunch(ShipFrame& f)
{
    ShipObject& ship = f.ship;
    if (ship.deathTimer <= 0.0f || !ShipHasPodBay(f.slot)) return;
    if (ship.deathTimer > ShipDeathDelay(ship.shipClass) / 2) return;
    if (RandomInt(kPodChance) == 0) {
        int16_t launched = -1;
        if (LaunchFighter(f.slot, GetPodBayWeapon(f.slot), &launched) && ShipSlotInTable(launched)) {
            ShipObject& pod = Ships[launched];
            // The pod starts with a random part of its shield. The limit of 32767 keeps a larger
            // shield from wrapping in the int16_t cast.
            if (pod.shield > 1.0f)
                pod.shield = static_cast<float>(RandomInt(static_cast<int16_t>(std::min(pod.shield, 32767.0f))));
            pod.vx *= 0.5f;
            pod.vy *= 0.5f;
        }
    }
    // Emptied whether or not a pod left, so that the bay is tried once.
    for (ShipWeaponEntry& entry : ship.weapons) entry.count = entry.ammo = 0;
}
