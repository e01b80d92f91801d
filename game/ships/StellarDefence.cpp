/*
 * Runs a reload-and-fire cycle for each armed stellar of the current system. The entry point
 * filters out stellars that cannot fire; each of the others then either counts its reload timer
 * down or picks a target, takes a free slot of the shared shot pool, fills in the shot and starts
 * the next reload. The steps after the filter index the weapon and graphic tables without checks
 * of their own, so they must not be reached any other way.
 */
#include "game/ships/StellarDefence.h"

#include "game/data/GameSounds.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/SpriteTables.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/Cloaking.h"
#include "game/player/FlightSprites.h"
#include "game/player/ShipState.h"
#include "game/player/SoundPlay.h"
#include "game/player/StellarHostility.h"
#include "game/player/StellarStatus.h"
#include "game/player/Util.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Geometry.h"
#include "game/ships/Shots.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr uint16_t kWeaponStartsOnFrame0 = 0x0004;  // first flags: no random first frame
constexpr int16_t kShotSpinFrames = 36;
constexpr uint16_t kShotSoundPriority = 5;

bool IsShotGraphic(int16_t g) { return g >= 0 && g < kShotGraphicCount; }

// The nearest ship the stellar may fire at, -1 none; ties keep the lower slot.
int16_t ChooseTarget(int16_t stellar, const WeaponType& weapon)
{
    const Stellar& s = StellarAt(stellar);
    // A weapon that only disables, or does no armour damage, passes over disabled ships and so
    // moves on to hostile ships still in action.
    const bool skipDisabled = (weapon.flags3 & kWeaponOnlyDisables) != 0 || weapon.armourDamage == 0;
    const FloatPoint at{static_cast<float>(s.x), static_cast<float>(s.y)};
    // Starting from the squared range lets one comparison reject both ships out of range and ships
    // farther than the best so far. A ship exactly at the range still counts: at range 300, a
    // squared distance of 90000 is accepted.
    double best = static_cast<double>(weapon.range) * weapon.range;
    int16_t target = -1;
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || (skipDisabled && IsShipDisabled(slot)) || IsShipCloaked(slot)) continue;
        if (!IsStellarHostile(slot, stellar)) continue;
        const double d = DistanceSquared(at, FloatPoint{ship.x, ship.y});
        if (d > best || (target >= 0 && d == best)) continue;
        best = d;
        target = slot;
    }
    return target;
}

// The slot can hold values of an earlier shot, so timers, generation and rolls are set anew. The
// target must be a ship slot, because the heading is worked out from that ship.
void Launch(ShotObject& shot, int16_t stellar, int16_t weaponIndex, int16_t target)
{
    const Stellar& s = StellarAt(stellar);
    const WeaponType& weapon = Weapons[weaponIndex];
    shot.x = s.x;
    shot.y = s.y;
    shot.dx = shot.dy = 0.0f;
    shot.weapon = weaponIndex;
    // No ship owns the shot; the player's shots carry owner 0, so what this one destroys is not
    // charged to the player.
    shot.owner = -1;
    shot.target = target;
    shot.disableOnly = WeaponOnlyDisables(weaponIndex) ? 1 : 0;
    shot.life = weapon.lifetime;
    shot.generation = 0;
    shot.fadeLevel = 0.0f;
    shot.animFrame = (weapon.flags & kWeaponStartsOnFrame0) != 0 ? int16_t{0} : RandomInt(kShotSpinFrames);
    shot.animTimer = 0.0f;
    shot.periodCount = 0;
    shot.periodTimer = weapon.period >= 1 ? 0.0f : -1.0f;
    shot.systemIndex = GetCurrentSystem();
    shot.specialCode = 0;
    shot.hitPoints = weapon.durability >= 1 ? weapon.durability : int16_t{0};
    shot.interceptRoll = -1;
    float heading = LeadAngleFromStellar(s, Ships[target]);
    // Spreads the shots about the lead angle: with an inaccuracy of 5, a draw of 0 turns the
    // heading by -5 and a draw of 9 by +4. The wrap then covers a result that leaves the circle.
    if (weapon.inaccuracy > 0)
        heading = WrapHeadingOnce(heading + RandomInt(static_cast<int16_t>(2 * weapon.inaccuracy)) - weapon.inaccuracy);
    shot.heading = heading;
    FloatPoint motion{0.0f, 0.0f};
    // The motion follows the whole part of the heading, while the shot keeps the fraction: at 45.7
    // it moves along 45.
    MoveByAngle(static_cast<int16_t>(heading), weapon.speed, &motion);
    shot.dx = motion.x;
    shot.dy = motion.y;
    RollJamming(shot, weapon);
    if (shot.sprite != nullptr) {
        MoveSpriteToLayer(shot.sprite, FlightLayers[kShotLayer]);
        SetSpriteCollisionProc(shot.sprite, nullptr);
        ShareSpriteFrames(shot.sprite, ShotGraphics[weapon.graphic]);
    }
}

// Each shot of a burst is followed by reloadTime, the last one by burstReload. If the scaled burst
// size is 3, shots 1 and 2 take the first and shot 3 the second. Without a burst count the counter
// is left alone.
void Reload(Stellar& s, int16_t weaponIndex)
{
    const WeaponType& weapon = Weapons[weaponIndex];
    auto r = static_cast<int32_t>(weapon.reloadTime);
    if (weapon.burstCount > 0 && ++s.burstCounter >= ScaleWeaponValue(weaponIndex, 1)) {
        s.burstCounter = 0;
        r = weapon.burstReload;
    }
    s.reloadTimer = static_cast<float>(r);
}

void Defend(int16_t stellar)
{
    Stellar& s = StellarAt(stellar);
    // The call that brings the timer to 0 or below does not fire yet: with a timer of 2 and steps
    // of 1, two calls count down and the third may fire.
    if (s.reloadTimer > 0.0f) {
        s.reloadTimer -= static_cast<float>(FrameStep);
        return;
    }
    const int16_t weapon = s.weapon;
    const int16_t target = ChooseTarget(stellar, Weapons[weapon]);
    // Without a target or a free slot the timer stays run out, so the stellar tries again on the
    // next call.
    if (target < 0) return;
    const int16_t slot = FindFreeShot();
    if (slot < 0) return;
    ShotObject& shot = Shots[slot];
    Launch(shot, stellar, weapon, target);
    Reload(s, weapon);
    const int16_t sound = Weapons[weapon].sound;
    if (sound >= 0 && sound < kWeaponSoundCount && WeaponSounds[sound] != nullptr)
        PlaySoundAt(WeaponSounds[sound], kShotSoundPriority, FloatPoint{shot.x, shot.y},
                    FloatPoint{Ships[0].x, Ships[0].y});
}

}  // namespace

void HandleStellarDefence()
{
    if (DisplayOnlyPass || Systems == nullptr) return;
    const int16_t current = GetCurrentSystem();
    if (current < 0 || current >= kSystemCount) return;
    for (int16_t stellar : SystemAt(current).stellars) {
        if (stellar < 0 || stellar >= kStellarCount) continue;
        const Stellar& s = StellarAt(stellar);
        // A weapon that is not loaded, or whose shots have no graphic, fires
        // nothing.
        if (s.active == 0 || s.weapon == -1 || StellarIsDestroyed(stellar)) continue;
        if (!WeaponExists(s.weapon) || !IsShotGraphic(Weapons[s.weapon].graphic)) continue;
        Defend(stellar);
    }
}
