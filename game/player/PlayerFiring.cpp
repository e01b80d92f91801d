/*
 * Fires one of the player's weapons on request and slows a ship that carries charge. A request
 * passes the checks for cloak, folding, reload and jump, then each unit aboard is tried on its own
 * by the weapon's guidance. If at least one fired, sound, recoil, reload and burst counting follow
 * once for the whole volley. Ammunition goes either shot by shot in that loop or at burst
 * boundaries in CountBurst, never both. The slowing is independent of firing and meant to run once
 * per frame.
 */
#include "game/player/PlayerFiring.h"

#include <algorithm>
#include <cstdlib>

#include "game/data/GameSounds.h"
#include "game/data/RecordPresence.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/Cloaking.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/player/WeaponCharge.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Beams.h"
#include "game/ships/Escorts.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/Shots.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

// The bits this file reads beyond WeaponFlags.h: the first flags word's
// secondary, sound and flash bits, the fourth word's hold-back.
constexpr uint16_t kSoundNotRestarted = 0x0010;
constexpr uint16_t kFiringFlashes = 0x0200;
constexpr uint16_t kHoldsBackOthers = 0x0020;

constexpr int16_t kNoAmmunition = -1;
constexpr int16_t kFuelFedBelow = -999;
constexpr float kFireFlash = 32.0f;
constexpr float kHoldBackMargin = 2.0f;
constexpr int16_t kTurretArc = 46;  // front and rear turrets turn this far, not quite
constexpr int16_t kBeamChannelPriority = 6;
constexpr uint16_t kBayPriority = 6;
constexpr uint16_t kPrimaryPriority = 5;
constexpr uint16_t kSecondaryPriority = 6;

bool IsSalvo(const WeaponType& w) { return (w.flags & kWeaponSalvo) != 0; }
bool IsBeam(int16_t guidance) { return guidance == 0 || guidance == 3; }

// Takes rounds of ammunition, or the fuel of that many shots, for the
// weapon; an ammunition type of no known kind takes nothing.
void TakeAmmunition(ShipObject& player, int16_t w, int16_t rounds)
{
    const WeaponType& weapon = Weapons[w];
    // Below -999 the ammunition type is a fuel price: -1050 costs 5 units a round, so two rounds
    // take 10, and -1000 costs nothing. This test comes before the fighter bay's, so a bay with
    // such a type burns fuel.
    if (weapon.ammoType < kFuelFedBelow) {
        const float cost = static_cast<float>(std::abs(weapon.ammoType) - 1000) * 0.1f * static_cast<float>(rounds);
        player.fuel = std::max(0.0f, player.fuel - cost);
        FuelPanelDirty = true;
        return;
    }
    int16_t source = -1;
    // A bay keeps its rounds in its own entry; other weapons draw from the entry their ammoType
    // names, which several weapons may share.
    if (weapon.guidance == kFighterBay)
        source = w;
    else if (weapon.ammoType >= 0 && weapon.ammoType < kWeaponCount)
        source = weapon.ammoType;
    if (source < 0) return;
    int16_t& ammo = player.weapons[source].ammo;
    ammo = static_cast<int16_t>(std::max(0, ammo - rounds));
    WeaponPanelDirty = true;
}

// Slot 0 is the player's own ship, so it never counts as a target.
bool HasTarget(const ShipObject& player) { return ShipSlotInTable(player.target) && player.target != 0; }

int16_t BearingToTarget(const ShipObject& player)
{
    return AngleBetween(PositionOf(player), PositionOf(Ships[player.target]));
}

// A front (7) or rear (8) turret: at a target within its arc, else straight
// ahead for a front turret and not at all for a rear one.
bool FireEndTurret(const ShipObject& player, int16_t w, bool rear)
{
    if (HasTarget(player)) {
        const int16_t facing = static_cast<int16_t>(WholeHeading(player) + (rear ? 180 : 0));
        // Once the target is inside the arc this shot decides the result: if it fails, a front
        // turret does not try straight ahead instead.
        if (AngleDiff(BearingToTarget(player), facing) < kTurretArc) return FireWeapon(0, player.target, w, false) >= 0;
    }
    return !rear && FireWeapon(0, -1, w, false) >= 0;
}

// One unit of the weapon by its guidance; whether it fired.
bool FireUnit(const ShipObject& player, int16_t w)
{
    // Types -1, 1, 5, 6 and the fixed beam 0 fire with or without a target and are handed -1 when
    // there is none.
    const int16_t target = HasTarget(player) ? player.target : int16_t{-1};
    switch (Weapons[w].guidance) {
        case -1:
        case 1:
        case 5:
        case 6: return FireWeapon(0, target, w, false) >= 0;
        case 0: {
            // Rounded to the nearest degree: 89.6 becomes 90.
            const auto heading = static_cast<int16_t>(TruncToInt32(player.heading + 0.5f));
            CreateBeam(0, target, w, heading, -1, -1);
            return true;
        }
        case 3:
            // The target test must stay first: BearingToTarget indexes Ships with the player's
            // target and has no check of its own.
            if (target < 0 || InBlindSector(0, BearingToTarget(player), w)) return false;
            CreateBeam(0, target, w, BearingToTarget(player), -1, -1);
            return true;
        case 4:
            if (target < 0 || InBlindSector(0, BearingToTarget(player), w)) return false;
            return FireWeapon(0, target, w, false) >= 0;
        case 7: return FireEndTurret(player, w, false);
        case 8: return FireEndTurret(player, w, true);
        case kFighterBay: return LaunchFighter(0, w, nullptr);
        default: return false;
    }
}

void PlayWeaponSound(const ShipObject& player, const WeaponType& weapon)
{
    if (weapon.sound < 0 || weapon.sound >= kWeaponSoundCount) return;
    const SoundSample* sound = WeaponSounds[weapon.sound];
    // A sound with this flag plays on undisturbed while a volley follows a volley.
    if ((weapon.flags & kSoundNotRestarted) != 0 && sound != nullptr && Sound_CountPlaying(sound) > 0) return;
    if (IsBeam(weapon.guidance)) {
        PlaySoundAt(sound, kBeamChannelPriority, PositionOf(player), PositionOf(player));
        return;
    }
    uint16_t priority = kSecondaryPriority;
    if (weapon.guidance == kFighterBay)
        priority = kBayPriority;
    else if ((weapon.flags & kWeaponSecondary) == 0)
        priority = kPrimaryPriority;
    PlayGameSound(sound, priority, EffectsVolume, EffectsVolume);
}

// Pushed back against the heading; a class without mass takes no push.
void ApplyRecoil(ShipObject& player, const WeaponType& weapon)
{
    if (weapon.recoil <= 0 || !ShipClassLoaded(player.shipClass)) return;
    const ShipClass& shipClass = ShipClasses[player.shipClass];
    if (shipClass.mass <= 0) return;
    FloatPoint motion{player.vx, player.vy};
    // The push is recoil over mass, so 20 on a mass of 100 gives 0.2. The modulo keeps the
    // reversed heading in range: 270 turns into 90.
    AddThrust(static_cast<int16_t>((WholeHeading(player) + 180) % 360),
              static_cast<float>(weapon.recoil) / static_cast<float>(shipClass.mass), &motion, shipClass.topSpeed);
    player.vx = motion.x;
    player.vy = motion.y;
}

// A folding class fires only once folded: a still-open fold starts closing.
bool StillFolded(ShipObject& player)
{
    if (!ShipClassLoaded(player.shipClass)) return false;
    const uint16_t anim = ShipClasses[player.shipClass].animFlags;
    // Both flags are needed for a class to hold its fire. The shot is not remembered:
    // FirePlayerWeapon gives up and must be called again once foldSet is down to 0.
    if ((anim & kAnimFolding) == 0 || (anim & kAnimUnfoldAfterFiring) == 0 || player.foldSet <= 0) return false;
    player.foldState = -1;
    return true;
}

// Counts volleys, not shots. With a burst of 3 and two units aboard, a weapon that is no salvo
// gets 6 volleys before the long reload; a salvo weapon gets 3.
void CountBurst(ShipObject& player, int16_t w, int16_t fired)
{
    const WeaponType& weapon = Weapons[w];
    ShipWeaponEntry& entry = player.weapons[w];
    if (weapon.burstCount <= 0) return;
    entry.burstCount = static_cast<int16_t>(entry.burstCount + 1);
    // In that example one round goes at volley 3 and one at volley 6. A salvo pays for as many
    // rounds as units fired. This must precede the reset to 0 below, or the last payment would be
    // missed.
    if ((weapon.flags4 & kSalvoLimitedByAmmo) != 0 && entry.burstCount % weapon.burstCount == 0)
        TakeAmmunition(player, w, IsSalvo(weapon) ? fired : int16_t{1});
    const int32_t length = IsSalvo(weapon) ? weapon.burstCount : int32_t{weapon.burstCount} * entry.count;
    if (entry.burstCount >= length) {
        entry.burstCount = 0;
        // Replaces the ordinary reload that FirePlayerWeapon has just set.
        entry.reload = weapon.burstReload;
    }
}

}  // namespace

void FirePlayerWeapon(int16_t w)
{
    if (Ships == nullptr || Weapons == nullptr || w < 0 || w >= kWeaponCount) return;
    ShipObject& player = Ships[0];
    ShipWeaponEntry& entry = player.weapons[w];
    const WeaponType& weapon = Weapons[w];
    // Without a unit aboard nothing fires, and the reload below would
    // divide by the count.
    if (entry.count <= 0) return;
    if (IsShipCloaked(0) && (weapon.flags3 & kWeaponFiresCloaked) == 0) return;
    // Stamped for the attempt, before the fold and reload checks, so holding the trigger during a
    // reload renews it.
    player.secondaryFireTick = TickCount();
    if (StillFolded(player)) return;
    // An aborted jump leaves the timer below 0: that is not jumping.
    if (entry.reload > 0.0f || player.jumpTimer > 0.0f) return;

    // Read once before the loop, though ammunition may fall within it; CanFireWeapon is therefore
    // asked again for each unit. A unit that cannot fire is skipped and the rest still get their
    // turn.
    const int16_t units = GetWeaponAmmoLeft(0, w);
    // Weapons flagged as limited by ammunition pay in CountBurst instead, so charging them here
    // would take rounds twice.
    const bool perShot = (weapon.flags4 & kSalvoLimitedByAmmo) == 0 && weapon.ammoType != kNoAmmunition;
    int16_t fired = 0;
    for (int16_t unit = 0; unit < units; ++unit) {
        if (!CanFireWeapon(0, w) || !FireUnit(player, w)) continue;
        ++fired;
        if ((weapon.flags & kFiringFlashes) != 0) player.fireFlash = kFireFlash;
        if (perShot) TakeAmmunition(player, w, 1);
    }
    // No reload is set when nothing fired, so the next call may try again at once.
    if (fired == 0) return;

    PlayWeaponSound(player, weapon);
    ApplyRecoil(player, weapon);
    // Units share the reload: at a reload time of 30 with three aboard, one shot costs 10 and all
    // three cost 30. A salvo pays the full 30 however many fired.
    entry.reload = IsSalvo(weapon) ? weapon.reloadTime
                                   : static_cast<float>(fired) * weapon.reloadTime / static_cast<float>(entry.count);
    if ((weapon.flags4 & kHoldsBackOthers) != 0) {
        // Taking the larger value never shortens a reload already under way. It is worked out
        // before CountBurst, so a burst reload on this weapon does not hold the others back.
        const float held = entry.reload + kHoldBackMargin;
        for (int16_t other = 0; other < kWeaponCount; ++other)
            if (other != w) player.weapons[other].reload = std::max(player.weapons[other].reload, held);
    }
    CountBurst(player, w, fired);
}

void ApplyChargeSlowing(ShipObject& ship)
{
    if (ship.charge <= 0.0f) {
        ship.charge = 0.0f;
        return;
    }
    const float step = static_cast<float>(FrameStep);
    // May step below 0; the next call puts it back to 0.
    ship.charge -= GetChargeDecayRate(ship.slot) * step;
    // The cap leaves at least 30 percent of top speed: with a top of 400, a ratio of 0.5 limits to
    // 200 and a ratio of 1 to 120.
    const float ratio = std::min(GetChargeRatio(ship.slot), 0.7f);
    const float top = ShipClassLoaded(ship.shipClass) ? ShipClasses[ship.shipClass].topSpeed : 0.0f;
    const float limit = top * (1.0f - ratio);
    // Each axis is held to the limit by itself and eased down a little per frame step, not cut at
    // once.
    for (float* v : {&ship.vx, &ship.vy}) {
        if (*v > limit)
            *v -= 0.025f * step;
        else if (*v < -limit)
            *v += 0.025f * step;
    }
}
