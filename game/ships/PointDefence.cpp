/*
 * Lets a ship's point-defence weapons fire on their own. FirePointDefence finds one ready weapon,
 * looks for an incoming guided shot and, failing that, for a hostile ship of a suitable class,
 * then fires a shot or a beam and charges the cost. At most one weapon fires per call, and its
 * reload is what lets another take its turn on a later call.
 */
#include "game/ships/PointDefence.h"

#include <cmath>
#include <cstdlib>

#include "game/ai/AIRelations.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightSprites.h"
#include "game/player/MountPoints.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Beams.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipCloak.h"
#include "game/ships/Shots.h"
#include "sound/SoundMixer.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kShotDefence = 9;
constexpr int16_t kBeamDefence = 10;
// flags
constexpr uint16_t kSoundNotOverlapped = 0x0010;
constexpr uint16_t kNotDefendedAgainst = 0x0080;
// The class's second flags word: point defence shoots at ships of the class.
constexpr uint16_t kClassDefenceTarget = 0x0008;
constexpr uint16_t kPointDefenceSoundPriority = 3;
constexpr int16_t kFuelAmmo = -999;

bool IsShip(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

FloatPoint PositionOf(int16_t slot) { return FloatPoint{Ships[slot].x, Ships[slot].y}; }

// Gives the first match in table order, not the best one, so a low-numbered weapon goes first
// whenever it is ready.
int16_t ReadyWeapon(int16_t slot)
{
    const ShipObject& ship = Ships[slot];
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        // The ship's own entry first: most types are not aboard.
        if (ship.weapons[w].count < 1 || ship.weapons[w].reload > 0.0f || !WeaponExists(w)) continue;
        const WeaponType& type = Weapons[w];
        if (type.guidance != kShotDefence && type.guidance != kBeamDefence) continue;
        // A cloaked ship holds its fire unless the weapon is flagged to fire while cloaked.
        if ((type.flags3 & kWeaponFiresCloaked) == 0 && IsShipCloaked(slot)) continue;
        if (CanFireWeapon(slot, w)) return w;
    }
    return -1;
}

// An index of -1 means nothing was found. The index points into Shots when isShot is set and into
// Ships otherwise, and distance is the square of the real one.
struct Target {
    int16_t index = -1;
    bool isShot = false;
    int64_t distance = 0;
};

// Compares squares, so no root is needed: a reach of 100 admits d up to 10000. The comparison with
// the best is strict, so the first of two equally near targets is kept.
bool Nearer(const Target& best, int64_t d, int64_t reach)
{
    return d <= reach * reach && (best.index < 0 || d < best.distance);
}

int64_t Distance(FloatPoint a, FloatPoint b) { return static_cast<int64_t>(DistanceSquared(a, b)); }

Target FindMissile(int16_t slot, int16_t weapon, int64_t reach)
{
    const ShipObject& ship = Ships[slot];
    const FloatPoint at = PositionOf(slot);
    Target best;
    for (int16_t i = 0; i < kShotCount; ++i) {
        const ShotObject& s = Shots[i];
        if (s.life < 0.0f || s.specialCode != 0 || !WeaponExists(s.weapon)) continue;
        const WeaponType& type = Weapons[s.weapon];
        // Only shots with guidance 1 qualify, and a weapon type can be flagged to be left alone by
        // point defence.
        if (type.guidance != 1 || (type.flags & kNotDefendedAgainst) != 0) continue;
        // A ship also covers its leader. The test for a negative leader keeps a ship without one
        // from matching shots whose target is negative too.
        if (s.target != slot && (ship.leader < 0 || s.target != ship.leader)) continue;
        const FloatPoint shotAt{s.x, s.y};
        const int64_t d = Distance(shotAt, at);
        // The angle runs from the ship to the shot, since the blind sector belongs to the firing
        // ship.
        if (!Nearer(best, d, reach) || InBlindSector(slot, AngleBetween(at, shotAt), weapon)) continue;
        best = Target{i, true, d};
    }
    return best;
}

// The player, slot 0, is judged by the firing ship's own hostility. Other ships count as hostile
// only while attacking this ship or its leader.
bool IsHostile(int16_t slot, int16_t other)
{
    if (other == 0) return AIIsHostileToPlayer(slot);
    const int16_t leader = Ships[slot].leader;
    return AIIsAttackingShip(other, slot) || (IsShip(leader) && AIIsAttackingShip(other, leader));
}

Target FindFighter(int16_t slot, int16_t weapon, int64_t reach)
{
    const FloatPoint at = PositionOf(slot);
    Target best;
    for (int16_t other = 0; other < kShipSlots; ++other) {
        const ShipObject& o = Ships[other];
        // The ship itself and its leader are never targets, whatever the hostility test would say.
        if (other == slot || other == Ships[slot].leader || o.active == 0) continue;
        if (o.shipClass < 0 || o.shipClass >= kShipClassCount) continue;
        if ((ShipClasses[o.shipClass].flags2 & kClassDefenceTarget) == 0 || IsShipDisabled(other)) continue;
        if (!IsShipVisibleTo(other, slot)) continue;
        const FloatPoint otherAt = PositionOf(other);
        const int64_t d = Distance(otherAt, at);
        if (!Nearer(best, d, reach) || InBlindSector(slot, AngleBetween(at, otherAt), weapon)) continue;
        // Comes last, so the relations are asked only about a ship that would replace the best one
        // so far.
        if (!IsHostile(slot, other)) continue;
        best = Target{other, false, d};
    }
    return best;
}

bool FireShot(int16_t slot, int16_t weapon, const Target& target)
{
    // FireWeapon supplies the shot; its position, heading and velocity are then set anew for the
    // chosen target. A negative index means that no shot was made.
    const int16_t index = FireWeapon(slot, -1, weapon, false);
    if (index < 0) return false;
    const ShipObject& ship = Ships[slot];
    const WeaponType& w = Weapons[weapon];
    ShotObject& shot = Shots[index];
    const FloatPoint aim =
        target.isShot ? FloatPoint{Shots[target.index].x, Shots[target.index].y} : PositionOf(target.index);
    FloatPoint at{ship.x, ship.y};
    // The starting point begins at the ship's centre and is passed in to be moved to the mount, so
    // it has to be settled before the heading is worked out from it.
    NextWeaponMountPoint(slot, &at, weapon, &aim);
    shot.x = at.x;
    shot.y = at.y;
    // A shot is aimed at where its target is now, a ship at where it is expected to be.
    float heading = target.isShot ? AngleBetween(at, aim) : LeadAngleToShip(ship, Ships[target.index], weapon, &at);
    // An inaccuracy of 5 adds between -5 and 4 degrees, which can push the heading past the ends
    // of the circle; the wrap below brings it back.
    if (w.inaccuracy > 0) heading += RandomInt(static_cast<int16_t>(2 * w.inaccuracy)) - w.inaccuracy;
    shot.heading = WrapHeadingOnce(heading);
    // Starting from the ship's velocity makes the shot carry the ship's motion as well as the
    // weapon's speed.
    FloatPoint v{ship.vx, ship.vy};
    MoveByAngle(static_cast<int16_t>(shot.heading), w.speed, &v);
    shot.dx = v.x;
    shot.dy = v.y;
    // Only a shot in the shot layer can meet a ship.
    if (!target.isShot && shot.sprite != nullptr) MoveSpriteToLayer(shot.sprite, FlightLayers[kShotLayer]);
    return true;
}

void PlayShotSound(int16_t slot, const WeaponType& w)
{
    if (w.sound < 0 || w.sound >= kWeaponSoundCount || WeaponSounds[w.sound] == nullptr) return;
    const SoundSample* sound = WeaponSounds[w.sound];
    if ((w.flags & kSoundNotOverlapped) != 0 && Sound_CountPlaying(sound) > 0) return;
    // The second position is the player's, the point the sound is heard from.
    PlaySoundAt(sound, kPointDefenceSoundPriority, PositionOf(slot), PositionOf(0));
}

// One unit of ammunition: the player's from the ammunition weapon's entry,
// any other ship's from the firing weapon's own.
void TakeAmmo(int16_t slot, int16_t weapon, int16_t ammo)
{
    int16_t entry = weapon;
    if (slot == 0) {
        if (ammo < 0 || ammo >= kWeaponCount) return;
        entry = ammo;
        WeaponPanelDirty = true;
    }
    int16_t& left = Ships[slot].weapons[entry].ammo;
    // The count stops at 0 and never goes negative.
    if (left > 0) --left;
}

void AfterFiring(int16_t slot, int16_t weapon)
{
    ShipObject& ship = Ships[slot];
    const WeaponType& w = Weapons[weapon];
    ShipWeaponEntry& entry = ship.weapons[weapon];
    // More launchers reload faster: a reload time of 30 with 3 launchers adds 10. ReadyWeapon
    // accepts only entries with at least one launcher, so the divisor is not 0.
    entry.reload += w.reloadTime / static_cast<float>(entry.count);
    PlayShotSound(slot, w);
    const int16_t c = w.ammoType;
    // Types below -999 burn fuel: -1005 costs 0.5. Types from -999 to -1 use up nothing.
    if (c < kFuelAmmo) {
        ship.fuel -= static_cast<float>(std::abs(static_cast<int32_t>(c)) - 1000) * 0.1f;
        if (ship.fuel < 0.0f) ship.fuel = 0.0f;
        if (slot == 0) FuelPanelDirty = true;
    } else if (c >= 0 && (w.flags4 & kSalvoLimitedByAmmo) == 0) {
        TakeAmmo(slot, weapon, c);
    }
    if (w.burstCount <= 0) return;
    ++entry.burstCount;
    // The burst length grows out of the launcher count; until it is reached, only the normal
    // reload added above applies.
    if (entry.burstCount < ScaleWeaponValue(weapon, entry.count)) return;
    entry.burstCount = 0;
    // Replaces the reload added above instead of adding to it.
    entry.reload = w.burstReload;
    // For salvo weapons a whole burst costs one unit, taken here; the branch above skipped them on
    // each firing.
    if ((w.flags4 & kSalvoLimitedByAmmo) != 0 && c >= 0 && c < kWeaponCount) TakeAmmo(slot, weapon, c);
}

}  // namespace

void FirePointDefence(int16_t slot)
{
    if (!IsShip(slot) || Ships == nullptr || Ships[slot].jumpTimer > 0.0f) return;
    const int16_t weapon = ReadyWeapon(slot);
    if (weapon < 0) return;
    const WeaponType& w = Weapons[weapon];
    // A shot weapon looks half as far again as its range, so 200 gives 300; a beam reaches only
    // its own length.
    const int64_t reach = w.guidance == kShotDefence
                              ? static_cast<int64_t>(static_cast<double>(static_cast<int32_t>(w.range)) * 1.5)
                              : w.beamLength;
    Target target = FindMissile(slot, weapon, reach);
    // Ships are considered only when no shot qualifies, so an incoming shot comes first even if a
    // hostile ship is nearer.
    if (target.index < 0) target = FindFighter(slot, weapon, reach);
    if (target.index < 0) return;
    if (w.guidance == kShotDefence) {
        // When no shot was made, the ship pays no ammunition and no reload, and can try again on
        // the next call.
        if (!FireShot(slot, weapon, target)) return;
    } else {
        const FloatPoint aim =
            target.isShot ? FloatPoint{Shots[target.index].x, Shots[target.index].y} : PositionOf(target.index);
        CreateBeam(slot, target.index, weapon, AngleBetween(PositionOf(slot), aim), -1,
                   static_cast<int16_t>(target.isShot ? 1 : -1));
    }
    AfterFiring(slot, weapon);
}
