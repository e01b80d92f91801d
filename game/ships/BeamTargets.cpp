#include "game/ships/BeamTargets.h"

#include <cmath>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/data/WeaponFlags.h"
#include "game/player/ShipState.h"
#include "game/player/SpriteSizes.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShotHits.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// The class that stands for no class: no beam touches it.
constexpr int16_t kPlaceholderClass = kShipClassCount - 1;
constexpr double kShipSizeShare = 0.66;
// The beam stops short of the target's centre by this share of its size.
constexpr double kOutlineShare = 0.2;

bool InTable(int16_t index, int count) { return index >= 0 && index < count; }

// A target of the size lies within the beam's reach (half its size beyond
// the length) and its cone, which widens with the size. The cone is measured
// the short way round, so that a beam aimed just right of 0 degrees still
// meets a target just left of it.
bool InReach(FloatPoint start, int16_t aim, FloatPoint at, int32_t size, int16_t length, int64_t* distance)
{
    *distance = static_cast<int64_t>(DistanceSquared(start, at));
    const int64_t reach = size / 2 + length;
    if (*distance > reach * reach) return false;
    return AngleDiff(AngleBetween(start, at), aim) <= size * 10 / 32;
}

// Escorts and the leader are passed by, and so are ships on the player's
// side that follow a leader when the owner is on it too.
bool Friends(int16_t owner, int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    if (slot == Ships[owner].leader) return true;
    if (ship.leader == -1) return false;
    return ship.leader == owner || (IsPlayerSide(slot) && IsPlayerSide(owner));
}

// Where each slot's ship stands and how big it is for a beam, gathered once a
// pass: 64 beams each look at 64 ships. A size of -1: no beam touches it.
struct Candidate {
    FloatPoint at;
    int32_t size;
};
Candidate candidates[kShipSlots];

// A ship of a real class flying in the player's system, where every beam
// with an owner is.
bool InPlay(const ShipObject& ship)
{
    return ship.active != 0 && ship.systemIndex == GetCurrentSystem() && InTable(ship.shipClass, kShipClassCount) &&
           ship.shipClass != kPlaceholderClass;
}

// The rules of side and class; they walk fleets, so they are asked only of
// ships within the beam's reach and cone.
bool Spared(int16_t owner, int16_t slot, const WeaponType& w)
{
    if (Friends(owner, slot) || DudeRuleSpares(owner, slot)) return true;
    const bool classTakesStellarWeapons = (ShipClasses[Ships[slot].shipClass].flags & kClassHitByStellarWeapons) != 0;
    return classTakesStellarWeapons != ((w.flags & kBeamHitsStellarClasses) != 0);
}

// Keeps the nearer of the touch found so far and a new one; the first found
// wins ties.
void KeepNearer(int16_t* best, int64_t* bestDistance, int16_t index, int64_t distance)
{
    if (*best >= 0 && distance >= *bestDistance) return;
    *best = index;
    *bestDistance = distance;
}

BeamTouch Touch(int16_t index, FloatPoint start, FloatPoint at, int32_t size)
{
    return BeamTouch{index, std::sqrt(DistanceSquared(start, at)) - kOutlineShare * size};
}

int32_t AsteroidSize(const AsteroidObject& a)
{
    return GetSpriteHeight(InTable(a.type, kAsteroidGraphicCount) ? AsteroidGraphics[a.type] : nullptr);
}

}  // namespace

void GatherBeamCandidates()
{
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        const bool inPlay = InPlay(ship);
        candidates[slot] = {FloatPoint{ship.x, ship.y},
                            inPlay ? TruncToInt32(GetShipClassSpriteSize(ship.shipClass) * kShipSizeShare) : -1};
    }
}

BeamTouch FindBeamShip(int16_t owner, const WeaponType& weapon, FloatPoint start, int16_t aim)
{
    int16_t best = -1;
    int64_t bestDistance = 0;
    if (Ships[owner].systemIndex != GetCurrentSystem()) return BeamTouch{-1, 0.0};
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const Candidate& c = candidates[slot];
        if (slot == owner || c.size < 0) continue;
        int64_t distance = 0;
        if (InReach(start, aim, c.at, c.size, weapon.beamLength, &distance) && !Spared(owner, slot, weapon))
            KeepNearer(&best, &bestDistance, slot, distance);
    }
    if (best < 0) return BeamTouch{-1, 0.0};
    const ShipObject& hit = Ships[best];
    return Touch(best, start, FloatPoint{hit.x, hit.y}, GetShipClassSpriteSize(hit.shipClass));
}

BeamTouch FindBeamAsteroid(const WeaponType& weapon, FloatPoint start, int16_t aim)
{
    int16_t best = -1;
    if (Asteroids == nullptr) return BeamTouch{-1, 0.0};
    int64_t bestDistance = 0;
    for (int16_t i = 0; i < kAsteroidCount; ++i) {
        const AsteroidObject& a = Asteroids[i];
        if (a.inUse == 0) continue;
        int64_t distance = 0;
        if (InReach(start, aim, FloatPoint{a.x, a.y}, AsteroidSize(a), weapon.beamLength, &distance))
            KeepNearer(&best, &bestDistance, i, distance);
    }
    if (best < 0) return BeamTouch{-1, 0.0};
    const AsteroidObject& hit = Asteroids[best];
    return Touch(best, start, FloatPoint{hit.x, hit.y}, AsteroidSize(hit));
}
