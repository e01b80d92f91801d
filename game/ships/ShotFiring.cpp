// Firing a weapon into the shot pool, and the sub-munitions a shot splits
// into.
#include <cstdlib>

#include "game/ai/AIRelations.h"
#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/data/UniverseLoading.h"
#include "game/flow/GameLoop.h"
#include "game/player/FlightSprites.h"
#include "game/player/MountPoints.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/Util.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Collisions.h"
#include "game/ships/Geometry.h"
#include "game/ships/Shots.h"
#include "sound/SoundMixer.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

// flags
constexpr uint16_t kStartsOnFrame0 = 0x0004;
constexpr uint16_t kSoundNotOverlapped = 0x0010;
// flags2
constexpr uint16_t kMayWander = 0x0008;
// flags3
constexpr uint16_t kSubsSeekNearest = 0x0010;
// The class's third flags word: its aimed shots fly above the ships.
constexpr uint16_t kClassUpperShots = 0x0040;
constexpr int16_t kDestroysFirer = -999;
constexpr int16_t kShotSpinFrames = 36;
constexpr uint16_t kSubmunitionSoundPriority = 4;

// A range test only: the slot may hold no active ship.
bool IsShip(int16_t slot) { return slot >= 0 && slot < kShipSlots; }

bool IsAimedGuidance(int16_t guidance) { return guidance == 4 || guidance == 7 || guidance == 8; }

// The inaccuracy's random turn of the heading.
void Scatter(ShotObject& shot, int16_t inaccuracy)
{
    // An inaccuracy of 10 turns the heading by -10 to 9 degrees. Callers pass only positive
    // values, as the draw needs a positive range.
    shot.heading = WrapHeadingOnce(shot.heading + RandomInt(static_cast<int16_t>(2 * inaccuracy)) - inaccuracy);
}

// Which side of the owner's hull the mount point lies: -1 left, 1 right, 0
// centre (only weapons whose negative inaccuracy asks for the side).
int16_t MountSide(int16_t owner, const WeaponType& w, int16_t point)
{
    if (w.inaccuracy >= 0 || point < 0 || point > 3 || w.mountKind < 0 || w.mountKind > 3) return 0;
    const int16_t cls = Ships[owner].shipClass;
    if (cls < 0 || cls >= kShipClassCount) return 0;
    const int16_t lateral = ShipClasses[cls].mountPoints[w.mountKind][point][0];
    return lateral < 0 ? int16_t{-1} : lateral > 0 ? int16_t{1} : int16_t{0};
}

SpriteLayer* LayerFor(int16_t owner, int16_t guidance)
{
    if (guidance == 1) return FlightLayers[kGuidedShotLayer];
    if (guidance == 9) return FlightLayers[kPointDefenceShotLayer];
    if (guidance == 4 && IsShip(owner)) {
        const int16_t cls = Ships[owner].shipClass;
        if (cls >= 0 && cls < kShipClassCount && (ShipClasses[cls].flags3 & kClassUpperShots) != 0)
            return FlightLayers[kUpperShotLayer];
    }
    return FlightLayers[kShotLayer];
}

// Draws from 1 to the class's interceptValue, or to 100 when that is below 1. The owner must be a
// ship slot, as it is used as an index unchecked; FireWeapon makes sure of that.
int16_t InterceptRoll(int16_t owner)
{
    const int16_t cls = Ships[owner].shipClass;
    const int16_t n = cls >= 0 && cls < kShipClassCount ? ShipClasses[cls].interceptValue : int16_t{0};
    return static_cast<int16_t>(RandomInt(n >= 1 ? n : int16_t{100}) + 1);
}

void MaybeWander(ShotObject& shot, const WeaponType& w)
{
    if (w.guidance != 1 || (w.flags2 & kMayWander) == 0) return;
    // Scales the odds to the frame step. An interference of 25 gives 25 in 100 at step 1 and 25 in
    // 200 at step 0.5. The bounds keep the range positive and within int16_t for the draw.
    int32_t n = FrameStep > 0.0 ? static_cast<int32_t>(100.0 / FrameStep) : 100;
    if (n < 1) n = 1;
    if (n > 32767) n = 32767;
    const int16_t current = GetCurrentSystem();
    const int16_t interference = current >= 0 && current < kSystemCount ? SystemAt(current).interference : int16_t{0};
    if (RandomInt(static_cast<int16_t>(n)) + 1 <= interference) shot.specialCode = 999;
}

// Where the shot starts and where it points before the mount point.
bool Start(ShotObject& shot, int16_t owner, int16_t target, const WeaponType& w, bool detached)
{
    shot.x = shot.y = shot.dx = shot.dy = 0.0f;
    shot.heading = 0.0f;
    // A detached shot starts from zeros; FireSubmunitions fills in its place, heading and velocity
    // afterwards.
    if (!IsShip(owner) || detached) return false;
    const ShipObject& o = Ships[owner];
    shot.x = o.x;
    shot.y = o.y;
    shot.dx = o.vx;
    shot.dy = o.vy;
    shot.heading = static_cast<float>(static_cast<int16_t>(o.heading));
    bool aimed = false;
    if (IsAimedGuidance(w.guidance) && IsShip(target)) {
        shot.heading = AngleBetween(FloatPoint{o.x, o.y}, FloatPoint{Ships[target].x, Ships[target].y});
        aimed = true;
    }
    if (owner == 0 && w.guidance == 5) {
        shot.dx *= 0.8f;
        shot.dy *= 0.8f;
    }
    return aimed;
}

void Launch(ShotObject& shot, int16_t owner, const WeaponType& w, int16_t side)
{
    // These two kinds get no launch speed when the owner is the player or no ship; the shot keeps
    // the velocity Start gave it.
    if ((w.guidance == 5 || w.guidance == 6) && owner <= 0) return;
    FloatPoint v{shot.dx, shot.dy};
    if (!IsShip(owner) || side == 0) {
        MoveByAngle(static_cast<int16_t>(shot.heading), w.speed, &v);
    } else {
        // A side mount fires off the hull's heading, not the shot's: with an inaccuracy of -30 and
        // a ship heading of 350, a right-hand mount launches towards 20. Only the velocity follows
        // this angle; the shot's heading is unchanged.
        const float spread = static_cast<float>(std::abs(w.inaccuracy));
        const float dir = WrapHeadingOnce(Ships[owner].heading + (side > 0 ? spread : -spread));
        MoveByAngle(static_cast<int16_t>(dir), w.speed, &v);
    }
    shot.dx = v.x;
    shot.dy = v.y;
}

}  // namespace

int16_t FindFreeShot()
{
    // A slot is free only when its life is below -1, so a shot between 0 and -1 still holds its
    // place. Nothing is reserved here; the slot counts as taken once FireWeapon stores the new
    // life.
    for (int16_t i = 0; i < kShotCount; ++i) {
        if (Shots[i].life < -1.0f) return i;
    }
    return -1;
}

// Each shot draws its own strength for each kind, from 0 up to the weapon's value inclusive: 50
// gives 0..50. A value below 1 stays 0 without a draw.
void RollJamming(ShotObject& shot, const WeaponType& w)
{
    for (int k = 0; k < 4; ++k) {
        const int16_t v = w.jamming[k];
        shot.jamming[k] = v >= 1 ? RandomInt(static_cast<int16_t>(v + 1)) : int16_t{0};
    }
}

bool FiredToDisable(int16_t owner, int16_t target, int16_t weapon)
{
    if (WeaponOnlyDisables(weapon)) return true;
    // Slot 0 is left out, so for the player's shots only the weapon itself decides. Other ships
    // hold back to disable a target they mean to board, as long as it is not disabled yet.
    return owner >= 1 && owner < kShipSlots && IsShip(target) && !IsShipDisabled(target) &&
           AIIsBoardingShip(owner, target);
}

// The refusals come before the first write, so -1 means that no shot was made and nothing changed.
// Otherwise the index of the filled slot is returned, which FireSubmunitions uses to rework the
// shot.
int16_t FireWeapon(int16_t owner, int16_t target, int16_t weapon, bool detached)
{
    if (!WeaponExists(weapon)) return -1;
    const WeaponType& w = Weapons[weapon];
    if (w.graphic < 0 || w.graphic >= kShotGraphicCount) return -1;
    const int16_t slot = FindFreeShot();
    if (slot < 0) return -1;
    ShotObject& shot = Shots[slot];
    const bool fromShip = IsShip(owner) && !detached;
    const bool aimed = Start(shot, owner, target, w, detached);

    shot.weapon = weapon;
    shot.owner = owner;
    shot.target = target;
    shot.disableOnly = FiredToDisable(owner, target, weapon) ? 1 : 0;
    shot.life = w.lifetime;
    shot.generation = 0;
    shot.fadeLevel = 0.0f;
    shot.interceptRoll = fromShip && (w.guidance == 4 || w.guidance == 9) ? InterceptRoll(owner) : int16_t{-1};
    shot.animFrame = (w.flags & kStartsOnFrame0) != 0 ? int16_t{0} : RandomInt(kShotSpinFrames);
    shot.animTimer = 0.0f;
    shot.periodCount = 0;
    // A timer of -1 marks a weapon without a period; the others start at 0.
    shot.periodTimer = w.period >= 1 ? 0.0f : -1.0f;
    // Can only add to the choice made above: a plundering ship's shots disable whatever the weapon
    // and target.
    if (owner >= 1 && owner < kShipSlots && AIIsPlundering(owner)) shot.disableOnly = 1;
    shot.systemIndex = IsShip(owner) ? Ships[owner].systemIndex : GetCurrentSystem();
    // Cleared before MaybeWander, which may set it; the other way round its result would be lost.
    shot.specialCode = 0;
    MaybeWander(shot, w);
    shot.hitPoints = w.durability >= 1 ? w.durability : int16_t{0};

    int16_t side = 0;
    if (fromShip) {
        FloatPoint at{shot.x, shot.y};
        FloatPoint aim{};
        if (IsShip(target)) aim = FloatPoint{Ships[target].x, Ships[target].y};
        // Updates the point passed in, so the shot starts at the mount and not at the ship's
        // centre. The aim is passed only when the target is a ship slot.
        const int16_t point = NextWeaponMountPoint(owner, &at, weapon, IsShip(target) ? &aim : nullptr);
        shot.x = at.x;
        shot.y = at.y;
        side = MountSide(owner, w, point);
        // Replaces the angle Start took from the ship's centre with a lead angle from the mount
        // point. An aimed shot has a valid target slot, so the lookup needs no further test.
        if (aimed) shot.heading = LeadAngleToShip(Ships[owner], Ships[target], weapon, &at);
    }
    // Scattering before Launch makes the velocity follow the scattered heading. For guidance 5 it
    // comes after, so the heading turns but the launch velocity does not.
    if (w.inaccuracy > 0 && w.guidance != 5) Scatter(shot, w.inaccuracy);
    Launch(shot, owner, w, side);
    if (w.inaccuracy > 0 && w.guidance == 5) Scatter(shot, w.inaccuracy);

    // Applies only to a shot the ship fires itself; a detached sub-munition with this ammoType
    // leaves the owner unharmed.
    if (w.ammoType == kDestroysFirer && fromShip) {
        Ships[owner].shield = 0.0f;
        Ships[owner].armour = 0.0f;
        TargetPanelDirty = true;
    }
    RollJamming(shot, w);
    if (shot.sprite != nullptr) {
        MoveSpriteToLayer(shot.sprite, LayerFor(owner, w.guidance));
        // Null is set on purpose for the other kinds: the slot's sprite is reused and could still
        // carry the collision proc of an earlier shot.
        SetSpriteCollisionProc(shot.sprite, w.guidance == 9 ? ShotShotCollide : nullptr);
        ShareSpriteFrames(shot.sprite, ShotGraphics[w.graphic]);
    }
    return slot;
}

namespace {

void PlaySubmunitionSound(const ShotObject& shot, const WeaponType& sub)
{
    if (sub.sound < 0 || sub.sound >= kWeaponSoundCount || WeaponSounds[sub.sound] == nullptr) return;
    const SoundSample* sound = WeaponSounds[sub.sound];
    // With this flag, a sound that is still playing is left to finish instead of being started
    // again.
    if ((sub.flags & kSoundNotOverlapped) != 0 && Sound_CountPlaying(sound) > 0) return;
    PlaySoundAt(sound, kSubmunitionSoundPriority, FloatPoint{shot.x, shot.y}, FloatPoint{Ships[0].x, Ships[0].y});
}

void Spread(ShotObject& child, int16_t angle, int16_t count, int16_t i)
{
    if (angle > 0) {
        // A positive angle scatters at random, both ends included: 10 gives -10 to 10 degrees.
        child.heading += angle - RandomInt(static_cast<int16_t>(2 * angle + 1));
    } else if (angle < 0) {
        // A negative angle lays the shots out as an even fan around the heading: -20 with three
        // shots gives offsets of -20, 0 and 20. The half width is a whole number, so -15 with two
        // shots gives -7 and 8.
        const int32_t fan = -static_cast<int32_t>(angle);
        child.heading -= static_cast<float>(fan * (count - 1) / 2);
        child.heading += static_cast<float>(fan * i);
    }
    child.heading = WrapHeadingOnce(child.heading);
}

}  // namespace

void FireSubmunitions(int16_t shot, int16_t target)
{
    if (shot < 0 || shot >= kShotCount) return;
    // A copy, because FireWeapon takes the first free slot: if the parent's slot has already been
    // released, the first child may overwrite it while its values are still needed.
    const ShotObject parent = Shots[shot];
    if (!WeaponExists(parent.weapon)) return;
    const WeaponType& w = Weapons[parent.weapon];
    if (w.subType == -1 || w.subCount < 1 || !WeaponExists(w.subType)) return;
    // With a limit of 2, generations 0 and 1 split and generation 2 does not. A limit of 0 or less
    // sets no bound, so a weapon that splits into itself could then go on splitting.
    if (w.subLimit > 0 && parent.generation >= w.subLimit) return;
    const WeaponType& sub = Weapons[w.subType];
    PlaySubmunitionSound(parent, sub);
    for (int16_t i = 0; i < w.subCount; ++i) {
        const int16_t c = FireWeapon(parent.owner, target, w.subType, true);
        // A full pool ends the split early; the children already made stay in flight.
        if (c < 0) return;
        ShotObject& child = Shots[c];
        child.x = parent.x;
        child.y = parent.y;
        child.dx = child.dy = 0.0f;
        child.generation = static_cast<int16_t>(parent.generation + 1);
        child.heading = parent.heading;
        if (w.guidance == 9) {
            child.target = parent.target;
        } else if ((w.flags3 & kSubsSeekNearest) != 0) {
            // The search is given only the child's index, so the child's position must already be
            // set. When it finds no ship, the caller's target is used.
            const int16_t nearest = FindNearestShipHit(c);
            child.target = nearest >= 0 ? nearest : target;
            if (IsShip(child.target))
                child.heading = AngleBetween(FloatPoint{child.x, child.y},
                                             FloatPoint{Ships[child.target].x, Ships[child.target].y});
        }
        // Runs after the aiming, so the spread opens around the aimed heading, and before the
        // velocity is worked out, so each child flies along its own final heading.
        Spread(child, w.subAngle, w.subCount, i);
        // Only guidance 6 keeps the parent's velocity; the other kinds leave at their own speed
        // with nothing added from the parent.
        if (sub.guidance == 6) {
            child.dx = parent.dx;
            child.dy = parent.dy;
        } else {
            FloatPoint v{0.0f, 0.0f};
            MoveByAngle(static_cast<int16_t>(child.heading), sub.speed, &v);
            child.dx = v.x;
            child.dy = v.y;
        }
    }
}
