// One frame of every beam: its life and fade, its place at the owner's mount
// point, its aim, and what it does to the shot, ship or asteroid it meets.
#include <algorithm>
#include <cstdlib>

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/AsteroidBreaking.h"
#include "game/player/MountPoints.h"
#include "game/player/ShipState.h"
#include "game/player/Util.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/BeamTargets.h"
#include "game/ships/Beams.h"
#include "game/ships/Damage.h"
#include "game/ships/EffectPlacement.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAttributes.h"
#include "game/ships/ShotHits.h"
#include "game/ships/ViewPlacement.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kShotDefenceBeam = 10;  // the guidance of beams that may aim at shots
constexpr int16_t kUnguided = 0;
constexpr int16_t kShotTarget = 1;
constexpr int16_t kFadeEnd = 16;
constexpr float kWeaponGlowLevel = 32.0f;
constexpr int16_t kBeamSparkSpread = 25;
constexpr int16_t kMinerFactor = 10;
constexpr float kAsteroidSpeedLimit = 2.0f;
// A tractor pulls its owner only from this far on an axis.
constexpr float kPullDistance = 50.0f;
constexpr uint16_t kClassNotPushed = 0x0400;
constexpr int16_t kProvocationWeight = 1;

struct BeamFrame {
    BeamObject& beam;
    const WeaponType& weapon;
    FloatPoint start;  // world position of the beam's start
    int16_t aim;
};

// Twice the damage on the frame that draws, for the frame that drew nothing.
int16_t Doubled(int16_t damage) { return DoubleSpeed ? Wrap16(damage * 2) : damage; }

int16_t WrapAngle(int32_t angle) { return static_cast<int16_t>((angle % 360 + 360) % 360); }

const ShipClass* ClassOf(const ShipObject& ship)
{
    return ship.shipClass >= 0 && ship.shipClass < kShipClassCount ? &ShipClasses[ship.shipClass] : nullptr;
}

bool Pushable(const ShipClass* c) { return c != nullptr && c->mass > 0 && (c->flags & kClassNotPushed) == 0; }

FloatPoint Along(FloatPoint start, int16_t aim, double length)
{
    MoveByAngle(aim, static_cast<float>(length), &start);
    return start;
}

// The life counts down on every pass, its last step only on a full frame; a
// fading weapon's beam lingers at life 0 while its fade runs.
void CountLife(BeamObject& beam, const WeaponType& w, bool fullFrame)
{
    bool lingering = false;
    if (beam.life == 0 && w.period > 0) {
        beam.fadeStep = Wrap16(beam.fadeStep + 1);
        lingering = beam.fadeStep + w.glowStep < kFadeEnd;
    }
    if (!lingering && !DisplayOnlyPass && (beam.life > 0 || fullFrame)) beam.life = Wrap16(beam.life - 1);
    if (HoldFlags[kShotsHoldFlag]) beam.life = -1;
}

bool AimsAtShot(const BeamObject& beam, const WeaponType& w)
{
    return w.guidance == kShotDefenceBeam && beam.targetKind == kShotTarget;
}

// The aim at the target, or along the drawn facing; a target gone ends the
// beam.
int16_t Aim(BeamObject& beam, const WeaponType& w, FloatPoint start, int16_t facing)
{
    int16_t aim = facing;
    if (AimsAtShot(beam, w)) {
        // Without its shot the beam ends too: the wear that follows has
        // nothing to read.
        if (Shots == nullptr || beam.target < 0 || beam.target >= kShotCount || Shots[beam.target].life < 0.0f) {
            beam.life = -1;
            beam.target = -1;
        } else {
            aim = AngleBetween(start, FloatPoint{Shots[beam.target].x, Shots[beam.target].y});
        }
    } else if (beam.target >= 0 && w.guidance != kUnguided) {
        if (!ShipSlotInTable(beam.target) || Ships[beam.target].active == 0) {
            beam.life = -1;
        } else {
            aim = AngleBetween(start, FloatPoint{Ships[beam.target].x, Ships[beam.target].y});
        }
    }
    if (w.inaccuracy > 0 && w.guidance != kShotDefenceBeam) {
        const int16_t spread = static_cast<int16_t>(std::min<int32_t>(w.inaccuracy * 2, INT16_MAX));
        aim = WrapAngle(aim + RandomInt(spread) - w.inaccuracy);
    }
    return aim;
}

// A point-defence beam wears its shot down; a shot worn out ends in a puff.
void WearShot(const BeamFrame& f)
{
    ShotObject& shot = Shots[f.beam.target];
    f.beam.end = ViewPointOf(shot.x, shot.y);
    if (shot.hitPoints < 1) {
        shot.life = 0.0f;
        if (shot.sprite != nullptr) SetSpriteShown(shot.sprite, false);
        AddExplosionEffect(shot.x, shot.y, -1, 0, 0);
        return;
    }
    const int16_t damage =
        Wrap16(Doubled(f.weapon.armourDamage) + Doubled(static_cast<int16_t>(f.weapon.shieldDamage / 2)));
    shot.hitPoints = Wrap16(shot.hitPoints - damage);
}

// The owner thrust toward what its tractor holds, which is too heavy to move.
void PullOwner(ShipObject& owner, FloatPoint from, FloatPoint start, int16_t impact)
{
    if (owner.attachedTo == -1) owner.attachedTo = owner.slot;
    owner.attachedStamp = TickCount();
    const ShipClass* c = ClassOf(owner);
    if (!Pushable(c)) return;
    if (std::abs(from.x - start.x) < kPullDistance && std::abs(from.y - start.y) < kPullDistance) return;
    FloatPoint velocity{owner.vx, owner.vy};
    AddThrust(AngleBetween(from, start), static_cast<float>(impact) / c->mass, &velocity, c->topSpeed);
    ClampVector(&velocity, GetTopSpeed(owner.slot));
    owner.vx = velocity.x;
    owner.vy = velocity.y;
}

void HitAsteroid(const BeamFrame& f, int16_t index, FloatPoint at)
{
    const WeaponType& w = f.weapon;
    AsteroidObject& asteroid = Asteroids[index];
    ShowWeaponImpact(w, at.x, at.y, kBeamSparkSpread);
    int32_t wear = Doubled(w.armourDamage);
    if ((w.flags3 & kWeaponMinesAsteroids) != 0) wear *= kMinerFactor;
    asteroid.hitPoints = Wrap16(asteroid.hitPoints - wear);
    if (asteroid.hitPoints < 0) {
        BreakAsteroid(asteroid);
        return;
    }
    if (w.recoil == 0 || asteroid.type < 0 || asteroid.type >= kAsteroidTypeCount) return;
    const int16_t mass = AsteroidTypes[asteroid.type].mass;
    if (mass <= 0) return;
    ShipObject& owner = Ships[f.beam.owner];
    const ShipClass* ownerClass = ClassOf(owner);
    if (w.recoil < 0 && Pushable(ownerClass) &&
        static_cast<float>(ownerClass->mass) < static_cast<float>(mass) / 2.0f) {
        PullOwner(owner, FloatPoint{asteroid.x, asteroid.y}, f.start, w.recoil);
        return;
    }
    FloatPoint velocity{asteroid.dx, asteroid.dy};
    AddThrust(f.aim, static_cast<float>(w.recoil) / mass, &velocity, kAsteroidSpeedLimit);
    ClampVector(&velocity, kAsteroidSpeedLimit);
    asteroid.dx = velocity.x;
    asteroid.dy = velocity.y;
}

// A tractor tows a target of up to 4/3 of the owner's mass and is pulled by
// a heavier one; the impact left for the target.
int16_t Tractor(const BeamFrame& f, int16_t slot)
{
    ShipObject& target = Ships[slot];
    const ShipClass* targetClass = ClassOf(target);
    if (!Pushable(targetClass)) return 0;
    ShipObject& owner = Ships[f.beam.owner];
    const ShipClass* ownerClass = ClassOf(owner);
    const int16_t ownerMass = ownerClass != nullptr ? ownerClass->mass : int16_t{0};
    if (static_cast<float>(targetClass->mass) * 0.75f <= static_cast<float>(ownerMass)) {
        target.attachedTo = f.beam.owner;
        target.attachedStamp = TickCount();
        return f.weapon.recoil;
    }
    PullOwner(owner, FloatPoint{target.x, target.y}, f.start, f.weapon.recoil);
    return 0;
}

void HitShip(const BeamFrame& f, int16_t slot, FloatPoint at)
{
    const WeaponType& w = f.weapon;
    ShowWeaponImpact(w, at.x, at.y, kBeamSparkSpread);
    ApplyWeaponCharge(slot, f.beam.weapon, nullptr);
    const int16_t impact = w.recoil < 0 ? Tractor(f, slot) : w.recoil;
    const int16_t aimedAt = f.beam.target >= 0 ? f.beam.target : Ships[f.beam.owner].target;
    ApplyDamage(slot, &f.start, impact, Doubled(w.armourDamage), Doubled(w.shieldDamage), f.beam.owner, true,
                slot == aimedAt, f.beam.disableOnly != 0, false, (w.flags & kWeaponThroughShields) != 0,
                kProvocationWeight);
}

// The first ship, or else asteroid, along the aim takes the hit; the length
// the beam reaches.
double Strike(const BeamFrame& f)
{
    const WeaponType& w = f.weapon;
    const int16_t ownerSlot = f.beam.owner;
    ShipObject& owner = Ships[ownerSlot];
    if ((w.flags3 & kBeamLightsWeaponGlow) != 0) owner.fireFlash = kWeaponGlowLevel;
    owner.secondaryFireTick = TickCount();
    BeamTouch ship = FindBeamShip(ownerSlot, w, f.start, f.aim);
    if (ship.index >= 0 && ownerSlot > 0 && AIIsAttackingAsteroid(ownerSlot)) ship.index = -1;
    if (ship.index >= 0) {
        HitShip(f, ship.index, Along(f.start, f.aim, ship.length));
        return ship.length;
    }
    if ((w.flags2 & kWeaponMissesAsteroids) != 0) return w.beamLength;
    const BeamTouch asteroid = FindBeamAsteroid(w, f.start, f.aim);
    if (asteroid.index < 0) return w.beamLength;
    HitAsteroid(f, asteroid.index, Along(f.start, f.aim, asteroid.length));
    return asteroid.length;
}

// The beam follows its owner's drawn facing and mount point, aims, and acts
// on what it meets.
void PlaceAndStrike(BeamObject& beam, const WeaponType& w)
{
    const ShipObject& owner = Ships[beam.owner];
    // A beam outlives neither its owner nor the owner's stay in the system.
    if (owner.active == 0 || owner.systemIndex != GetCurrentSystem()) {
        beam.life = -1;
        return;
    }
    const int16_t facing = DrawnFrameHeading(beam.owner);
    FloatPoint start{owner.x, owner.y};
    ComputeMountPoint(beam.owner, &start, facing, beam.mountSet, beam.mountPoint);
    const int16_t aim = Aim(beam, w, start, facing);
    beam.start = ViewPointOf(start.x, start.y);
    double length = w.beamLength;
    if (beam.life >= 0) {
        const BeamFrame f{beam, w, start, aim};
        if (AimsAtShot(beam, w)) {
            WearShot(f);
            return;
        }
        length = Strike(f);
    }
    const FloatPoint end = Along(start, aim, length);
    beam.end = ViewPointOf(end.x, end.y);
}

void HandleBeam(BeamObject& beam, bool fullFrame)
{
    if (beam.life == -1 && fullFrame) beam.life = -2;
    const WeaponType* w = BeamWeapon(beam);
    if (beam.life < -1 || (beam.life >= 0 && w == nullptr)) {
        beam.owner = -1;
        return;
    }
    if (beam.life < 0) return;
    CountLife(beam, *w, fullFrame);
    if (!fullFrame) return;
    beam.previousStart = beam.start;
    beam.previousEnd = beam.end;
    PlaceAndStrike(beam, *w);
}

}  // namespace

void HandleBeams(bool fullFrame)
{
    if (Beams == nullptr || Ships == nullptr) return;
    if (fullFrame) GatherBeamCandidates();
    for (int i = 0; i < kBeamCount; ++i) HandleBeam(Beams[i], fullFrame);
}
