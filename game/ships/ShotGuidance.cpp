// Steering of shots by their guidance: homing with jamming and lost locks,
// asteroid seeking, wandering, drifting and dropped shots.
#include <cmath>
#include <cstdlib>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/flow/GameLoop.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/ShipJamming.h"
#include "game/ships/Shots.h"

#include "platform/Forbidden.h"

namespace {

// flags2
constexpr uint16_t kSeeksAsteroids = 0x0002;
// These two bits are read in Jam. The first turns the nose away instead of merely stopping its
// turn.
constexpr uint16_t kTurnsAwayWhenJammed = 0x0010;
constexpr uint16_t kDropsTargetBehind = 0x4000;
constexpr uint16_t kMayTurnOnOwner = 0x8000;

// Special codes choose the branch in GuideShot: 0 is ordinary guidance, 999 goes to Wander, and 1
// goes to ChaseAsteroid, where target holds an asteroid index instead of a ship slot.
constexpr int16_t kWandering = 999;
constexpr int16_t kAsteroidMode = 1;
constexpr int kJammingKinds = 4;

bool IsShip(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

FloatPoint At(const ShotObject& s) { return FloatPoint{s.x, s.y}; }

// The shot turns on the ship that fired it.
void TurnOnOwner(ShotObject& shot)
{
    // The target must be copied before the owner is cleared. With the owner at -1 the
    // IsShip(shot.owner) checks fail, so the shot does not turn a second time.
    shot.target = shot.owner;
    shot.owner = -1;
}

// Turns the heading by rate x scale toward aim, the shorter way round; when
// aim lies within rate it is left as it is.
void SteerToward(ShotObject& shot, int16_t aim, float rate, float scale)
{
    const auto heading = static_cast<int16_t>(shot.heading);
    if (std::fabs(rate) >= static_cast<float>(AngleDiff(aim, heading))) return;
    // The added 360 makes the remainder positive, since % keeps the sign in C++. Heading 350 and
    // aim 10 give -340, then 20, so the heading goes up by rate; exactly 180 also goes up. A
    // negative rate from Jam reverses both cases and turns the nose away.
    const int32_t way = ((aim - heading) % 360 + 360) % 360;
    shot.heading += way < 181 ? rate * scale : -rate * scale;
}

// Heading wrapped, velocity exactly the weapon's speed along it.
void FlyAlongHeading(ShotObject& shot, const WeaponType& w)
{
    shot.heading = WrapHeadingOnce(shot.heading);
    FloatPoint v{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(shot.heading), w.speed, &v);
    ClampVector(&v, w.speed);
    shot.dx = v.x;
    shot.dy = v.y;
}

// The jamming kinds in order; the first that beats the shot's vulnerability
// stops its turning (or turns it away).
float Jam(ShotObject& shot, const WeaponType& w, float rate)
{
    for (int16_t k = 0; k < kJammingKinds; ++k) {
        const int16_t v = shot.jamming[k];
        // A vulnerability of 30 is beaten by jamming of 71 or more; 0 or less makes the shot
        // immune to that kind. The shot's target must be a ship slot, as Home makes sure.
        if (v <= 0 || GetShipJamming(shot.target, k) <= 100 - v) continue;
        if (rate > 0.0f) rate = (w.flags2 & kTurnsAwayWhenJammed) != 0 ? -rate : 0.0f;
        if ((w.flags2 & kMayTurnOnOwner) != 0 && RandomInt(500) == 0 && IsShip(shot.owner)) TurnOnOwner(shot);
        break;
    }
    return rate;
}

void Home(ShotObject& shot, const WeaponType& w, float age)
{
    const bool hasTarget = IsShip(shot.target);
    // A target of -1 passes and the shot flies on straight, since its aim is then its own heading.
    // A slot outside the table, an inactive ship or one in another system leaves the velocity as
    // it was.
    if (shot.target != -1 &&
        (!hasTarget || Ships[shot.target].active == 0 || Ships[shot.target].systemIndex != shot.systemIndex))
        return;
    // Taken before the steps below can change the target, so a shot that turns on its owner or
    // drops its target still steers by the old bearing this update.
    const int16_t aim = hasTarget ? AngleBetween(At(shot), FloatPoint{Ships[shot.target].x, Ships[shot.target].y})
                                  : static_cast<int16_t>(shot.heading);
    float rate = w.turnRate;
    if (age <= 15.0f * static_cast<float>(FrameStep)) return;
    if (hasTarget) rate = Jam(shot, w, rate);
    // The slots are tested again because Jam may have cleared the owner. Losing sight only stops
    // the turning: the target is kept, and homing resumes once the owner sees it again.
    if (shot.specialCode == 0 && IsShip(shot.target) && IsShip(shot.owner) &&
        !IsShipVisibleTo(shot.target, shot.owner)) {
        rate = 0.0f;
        if ((w.flags2 & kMayTurnOnOwner) != 0 && RandomInt(1000) == 0) TurnOnOwner(shot);
    }
    if ((w.flags2 & kDropsTargetBehind) != 0 && IsShip(shot.target)) {
        const ShipObject& t = Ships[shot.target];
        const auto dx = static_cast<int32_t>(t.x - shot.x);
        const auto dy = static_cast<int32_t>(t.y - shot.y);
        if (std::abs(dx) < 250 && std::abs(dy) < 250 &&
            OffHeading(AngleBetween(At(shot), FloatPoint{t.x, t.y}), shot.heading) > 45)
            shot.target = -1;
    }
    SteerToward(shot, aim, rate, static_cast<float>(FrameStep));
    FlyAlongHeading(shot, w);
}

void SeekAsteroid(ShotObject& shot)
{
    if (RandomInt(10) != 0 || Asteroids == nullptr) return;
    for (int16_t i = 0; i < kAsteroidCount; ++i) {
        const AsteroidObject& a = Asteroids[i];
        if (a.inUse == 0) continue;
        const auto dx = static_cast<int32_t>(a.x - shot.x);
        const auto dy = static_cast<int32_t>(a.y - shot.y);
        if (std::abs(dx) >= 200 || std::abs(dy) >= 200) continue;
        if (OffHeading(AngleBetween(At(shot), FloatPoint{a.x, a.y}), shot.heading) >= 16) continue;
        // The first match in table order wins, not the nearest. The code must change together with
        // the target, or Home would read the asteroid index as a ship slot.
        shot.target = i;
        shot.specialCode = kAsteroidMode;
        return;
    }
}

void Wander(ShotObject& shot, const WeaponType& w, float age)
{
    if (age <= 15.0f) return;
    shot.heading += FrameCounterModulo(300) < 150 ? -w.turnRate : w.turnRate;
    FlyAlongHeading(shot, w);
    if ((w.flags2 & kMayTurnOnOwner) != 0 && RandomInt(1000) == 0 && IsShip(shot.owner)) {
        // Back to code 0, so that GuideShot sends a shot of guidance 1 through Home from the next
        // update.
        shot.specialCode = 0;
        TurnOnOwner(shot);
    }
}

bool AsteroidLive(int16_t i)
{
    return Asteroids != nullptr && i >= 0 && i < kAsteroidCount && Asteroids[i].inUse != 0 &&
           Asteroids[i].hitPoints > -32000;
}

void ChaseAsteroid(ShotObject& shot, const WeaponType& w, float age)
{
    // The shot's own heading is the fallback aim: with the asteroid gone it flies straight. It
    // stays in asteroid mode and does not seek another.
    auto aim = static_cast<int16_t>(shot.heading);
    if (AsteroidLive(shot.target))
        aim = AngleBetween(At(shot), FloatPoint{Asteroids[shot.target].x, Asteroids[shot.target].y});
    else
        shot.target = -1;
    if (age <= 15.0f) return;
    SteerToward(shot, aim, w.turnRate, 1.0f);
    FlyAlongHeading(shot, w);
}

void Drift(ShotObject& shot, const WeaponType& w)
{
    FloatPoint wanted{0.0f, 0.0f};
    MoveByAngle(static_cast<int16_t>(shot.heading), w.speed, &wanted);
    // Each call keeps 95 percent of the old velocity and takes 5 percent of the wanted one: from
    // rest toward 10, dx becomes 0.5, then 0.975.
    shot.dx = (shot.dx * 95.0f + wanted.x * 5.0f) * 0.01f;
    shot.dy = (shot.dy * 95.0f + wanted.y * 5.0f) * 0.01f;
}

// A dropped shot slowly turns its nose the way it moves.
void FaceMotion(ShotObject& shot)
{
    const int16_t motion = AngleBetween(FloatPoint{0.0f, 0.0f}, FloatPoint{shot.dx * 1000.0f, shot.dy * 1000.0f});
    const auto heading = static_cast<int16_t>(shot.heading);
    if (motion == heading) return;
    const int32_t way = ((motion - heading) % 360 + 360) % 360;
    shot.heading = WrapHeadingOnce(shot.heading + (way < 181 ? 1.0f : -1.0f));
}

}  // namespace

int16_t OffHeading(int16_t bearing, float heading)
{
    return static_cast<int16_t>(std::abs(static_cast<int32_t>(static_cast<float>(bearing) - heading)));
}

void GuideShot(int16_t index)
{
    if (index < 0 || index >= kShotCount) return;
    ShotObject& shot = Shots[index];
    if (shot.weapon < 0 || shot.weapon >= kWeaponCount) return;
    const WeaponType& w = Weapons[shot.weapon];
    if (w.guidance == 9) return;
    const float age = static_cast<float>(w.lifetime) - shot.life;
    // Code 998, set once the target is lost, matches none of these branches, so such a shot is no
    // longer steered by them.
    if (shot.specialCode == 0 && w.guidance == 1) {
        Home(shot, w, age);
        if (shot.specialCode == 0 && (w.flags2 & kSeeksAsteroids) != 0) SeekAsteroid(shot);
    } else if (shot.specialCode == kWandering) {
        Wander(shot, w, age);
    } else if (shot.specialCode == kAsteroidMode) {
        ChaseAsteroid(shot, w, age);
    }
    if (w.guidance == 6) Drift(shot, w);
    if (w.guidance == 5) FaceMotion(shot);
}
