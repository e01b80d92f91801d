// The beam pool and the firing of a beam.
#include "game/ships/Beams.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/MountPoints.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/Shots.h"
#include "game/ships/ViewPlacement.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kMountSets = 4;
constexpr int16_t kMountPoints = 4;
constexpr int16_t kShotTarget = 1;

bool InRange(int16_t value, int16_t limit) { return value >= 0 && value < limit; }

int16_t FindFreeBeam()
{
    for (int16_t i = 0; i < kBeamCount; ++i) {
        if (Beams[i].life < -1) return i;
    }
    return -1;
}

// A point asked for is kept. Otherwise the mount set's points take turns, or
// the one nearest a target ship serves for weapons that ask for it; the turn
// passes on either way.
int16_t ChooseMountPoint(int16_t owner, int16_t target, const WeaponType& w, int16_t asked, int16_t targetKind)
{
    if (InRange(asked, kMountPoints)) return asked;
    const int16_t set = w.mountKind;
    if (!InRange(set, kMountSets)) return -1;
    ShipObject& ship = Ships[owner];
    int16_t& counter = ship.mountCursor[set];
    if (!InRange(counter, kMountPoints)) counter = RandomInt(kMountPoints);
    int16_t point = counter;
    if ((w.flags4 & kFromNearestMount) != 0 && targetKind != kShotTarget && ShipSlotInTable(target)) {
        const FloatPoint aim{Ships[target].x, Ships[target].y};
        point = NearestWeaponMountPoint(owner, FloatPoint{ship.x, ship.y},
                                        static_cast<int16_t>(TruncToInt32(ship.heading)), set, &aim);
    }
    counter = static_cast<int16_t>((counter + 1) % kMountPoints);
    return point;
}

}  // namespace

const WeaponType* BeamWeapon(const BeamObject& beam)
{
    if (Weapons == nullptr || !ShipSlotInTable(beam.owner) || !InRange(beam.weapon, kWeaponCount)) return nullptr;
    return &Weapons[beam.weapon];
}

bool IsJaggedBeam(const WeaponType& weapon) { return weapon.segmentDensity >= 1; }

void CreateBeam(int16_t owner, int16_t target, int16_t weapon, int16_t, int16_t mountPoint, int16_t targetKind)
{
    if (Beams == nullptr || !ShipSlotInTable(owner) || !WeaponExists(weapon)) return;
    const int16_t index = FindFreeBeam();
    if (index < 0) return;
    const WeaponType& w = Weapons[weapon];
    BeamObject& beam = Beams[index];
    beam.life = w.lifetime;
    beam.fadeStep = 0;
    beam.weapon = weapon;
    beam.owner = owner;
    beam.targetKind = targetKind;
    beam.mountSet = w.mountKind;
    beam.mountPoint = ChooseMountPoint(owner, target, w, mountPoint, targetKind);
    beam.target = target;
    beam.disableOnly = FiredToDisable(owner, targetKind == kShotTarget ? int16_t{-1} : target, weapon) ? 1 : 0;
    // Until the beam update places it, the beam is a point at its owner: the
    // first erase has nothing left of the entry's last use to restore.
    const Point at = ViewPointOf(Ships[owner].x, Ships[owner].y);
    beam.start = beam.end = beam.previousStart = beam.previousEnd = at;
}
