/*
 * Finds the spot on a ship's picture from which a weapon fires. NextWeaponMountPoint is the full
 * path: it takes the heading of the drawn frame, picks one of four points from the ship's cursor
 * for that mount kind, moves the caller's position there and advances the cursor. The position
 * must hold the ship's own place on entry, since the mount offset is added to it.
 */
#include "game/player/MountPoints.h"

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Util.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kMountKinds = 4;
constexpr int kMountPoints = 4;

bool InRange(int16_t value, int limit) { return value >= 0 && value < limit; }

// Doubles as the guard for the functions below: a non-null result means that Ships[slot] may be
// read.
const ShipClass* ClassOf(int16_t slot)
{
    if (Ships == nullptr || ShipClasses == nullptr || !InRange(slot, kShipSlots)) return nullptr;
    const int16_t c = Ships[slot].shipClass;
    return InRange(c, kShipClassCount) ? &ShipClasses[c] : nullptr;
}

}  // namespace

int16_t DrawnFrameHeading(int16_t slot)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr) return 0;
    const int32_t frames = FramesPerSet(*c);
    const Sprite* hull = Ships[slot].baseSprite;
    const int32_t frame = hull != nullptr ? hull->frameIndex : 0;
    // Drops whole sets from the frame index and brings a negative one into range. With 36 frames
    // per set, frame 40 becomes 4, or 40 degrees, and frame -1 becomes 35, or 350 degrees.
    const int32_t turn = (frame % frames + frames) % frames;
    return static_cast<int16_t>(TruncToInt32(360.0f / static_cast<float>(frames) * static_cast<float>(turn)));
}

void ComputeMountPoint(int16_t slot, FloatPoint* position, int16_t heading, int16_t kind, int16_t point)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr || position == nullptr || !InRange(kind, kMountKinds) || !InRange(point, kMountPoints)) return;
    const int16_t lateral = c->mountPoints[kind][point][0];
    const int16_t forward = c->mountPoints[kind][point][1];
    FloatPoint offset{0.0f, 0.0f};
    MoveByAngle(heading, forward, &offset);
    // The sideways offset runs along the heading plus 90 degrees. Both moves must be in the offset
    // before the scales are chosen, because the choice depends on the turned y.
    MoveByAngle(static_cast<int16_t>((heading + 90) % 360), lateral, &offset);
    // Points above the centre on screen take the front scales, the others the rear.
    const int scales = offset.y < 0.0f ? 0 : 2;
    offset.x *= c->spinScales[scales];
    offset.y *= c->spinScales[scales + 1];
    // Subtracted after the scaling so that the height is not squeezed with the rest. The heights
    // lie in one flat row: kind 2, point 3 is entry 11.
    offset.y -= c->mountHeights[kind * kMountPoints + point];
    position->x += offset.x;
    position->y += offset.y;
}

int16_t NearestWeaponMountPoint(int16_t slot, FloatPoint shipPosition, int16_t heading, int16_t kind,
                                const FloatPoint* target)
{
    if (target == nullptr || ClassOf(slot) == nullptr || !InRange(kind, kMountKinds)) return 0;
    int16_t nearest = 0;
    double best = 0.0;
    for (int16_t point = 0; point < kMountPoints; ++point) {
        // A fresh copy for each point, as ComputeMountPoint adds to what it is given. Squared
        // distances are enough to compare.
        FloatPoint at = shipPosition;
        ComputeMountPoint(slot, &at, heading, kind, point);
        const double d = DistanceSquared(at, *target);
        if (point == 0 || d < best) {
            nearest = point;
            best = d;
        }
    }
    return nearest;
}

int16_t NextWeaponMountPoint(int16_t slot, FloatPoint* position, int16_t weapon, const FloatPoint* target)
{
    const ShipClass* c = ClassOf(slot);
    if (c == nullptr || position == nullptr || Weapons == nullptr || !InRange(weapon, kWeaponCount)) return -1;
    const WeaponType& w = Weapons[weapon];
    const int16_t kind = w.mountKind;
    if (!InRange(kind, kMountKinds)) return -1;
    const int16_t heading = DrawnFrameHeading(slot);
    // A reference into the ship, so the turn carries over between shots and is shared by its
    // weapons of the same kind.
    int16_t& cursor = Ships[slot].mountCursor[kind];
    // Has to run while position is still the ship's place. It overwrites the shared cursor, so the
    // next weapon that takes turns goes on from the point after this one.
    if ((w.flags4 & kFromNearestMount) != 0 && target != nullptr)
        cursor = NearestWeaponMountPoint(slot, *position, heading, kind, target);
    // A cursor outside 0..3 starts the rotation at a random point.
    if (!InRange(cursor, kMountPoints)) cursor = RandomInt(kMountPoints);
    const int16_t used = cursor;
    ComputeMountPoint(slot, position, heading, kind, used);
    cursor = static_cast<int16_t>((used + 1) % kMountPoints);
    return used;
}
