/*
 * Fires an AI ship's selected secondary weapon and works out how long it must then wait.
 * AIFireSecondaryWeapon has FireUnits try the units one by one, and goes on to glow, sound, recoil
 * and reload only if at least one fired. Supply is paid per unit in FireUnits, unless
 * kSalvoLimitedByAmmo moves the payment to CountBurst. The reload is built in a fixed order: base
 * time, player factor, then the burst, whose own reload replaces the result.
 */
#include <algorithm>
#include <cstdlib>

#include "game/ai/AIWeaponRules.h"
#include "game/ai/AIWeapons.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/LegalStatus.h"
#include "game/player/WeaponRules.h"
#include "game/ships/Beams.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShipAnimation.h"
#include "game/ships/Shots.h"
#include "platform/Ticks.h"
#include "platform/Truncate.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kNoAmmunition = -1;
constexpr int16_t kFuelFedBelow = -999;
constexpr float kFuelPerCostUnit = 0.1f;
constexpr float kFireFlash = 32.0f;
constexpr uint16_t kFiringPriority = 4;

bool IsSalvo(const WeaponType& weapon) { return (weapon.flags & kWeaponSalvo) != 0; }

// A class that fires only folded closes first, and fires nothing meanwhile.
bool ClosesBeforeFiring(ShipObject& ship)
{
    // Both flags must be set, and a foldSet above 0 means the ship is not yet closed. Until it
    // gets there each call sets foldState again and the caller gives up the shot.
    if (!ShipClassInTable(ship.shipClass)) return false;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    constexpr uint16_t kFoldsToFire = kAnimFolding | kAnimUnfoldAfterFiring;
    if ((shipClass.animFlags & kFoldsToFire) != kFoldsToFire || ship.foldSet <= 0 || shipClass.baseSetsInUse <= 1)
        return false;
    ship.foldState = -1;
    return true;
}

// One unit of the weapon by its guidance; whether it fired.
bool FireUnit(int16_t slot, int16_t w)
{
    const ShipObject& ship = Ships[slot];
    const int16_t guidance = Weapons[w].guidance;
    const bool aimed = ShipSlotInUse(ship.target);
    // A target slot no longer in use becomes -1, so no shot is created with a stale slot.
    const int16_t target = aimed ? ship.target : int16_t{-1};
    switch (guidance) {
        case 3:
        case 4: {
            if (!aimed) return false;
            const int16_t bearing = BearingTo(ship, Ships[target]);
            if (InBlindSector(slot, bearing, w)) return false;
            if (!WithinReachOnAxes(AxisDistanceBetween(ship, Ships[target]), WeaponReach(w))) return false;
            if (guidance == 3)
                CreateBeam(slot, target, w, bearing, -1, -1);
            else
                FireWeapon(slot, target, w, false);
            return true;
        }
        case 7:
        case 8:
            // A front turret without a target still fires, which the asteroid chooser relies on; a
            // rear one does not.
            if (aimed) {
                if (!WithinReachOnAxes(AxisDistanceBetween(ship, Ships[target]), WeaponReach(w))) return false;
                if (!InEndTurretArc(ship, guidance, BearingTo(ship, Ships[target]))) return false;
            } else if (guidance == 8) {
                return false;
            }
            FireWeapon(slot, target, w, false);
            return true;
        case 1:
            if (!aimed) return false;
            FireWeapon(slot, target, w, false);
            return true;
        case 0: CreateBeam(slot, target, w, WholeHeading(ship), -1, -1); return true;
        case -1:
        case 6: FireWeapon(slot, target, w, false); return true;
        // Other guidances count as not fired, so selecting one costs neither supply nor reload.
        default: return false;
    }
}

// Rounds paid from the weapon's own supply: a bay or a weapon with
// ammunition from its own rounds, a fuel-fed one with fuel; neither goes
// below empty.
void PaySupply(ShipObject& ship, int16_t w, int16_t rounds)
{
    const WeaponType& weapon = Weapons[w];
    if (weapon.guidance == kFighterBay || (weapon.ammoType >= 0 && weapon.ammoType < kWeaponCount)) {
        int16_t& ammo = ship.weapons[w].ammo;
        ammo = static_cast<int16_t>(std::max(0, ammo - rounds));
    } else if (weapon.ammoType < kFuelFedBelow) {
        // An ammoType of -1020 leaves 20 cost units, or 2.0 fuel a round; -1000 is fuel-fed too
        // but costs nothing.
        const float cost = static_cast<float>(std::abs(weapon.ammoType) - 1000) * kFuelPerCostUnit;
        ship.fuel = std::max(0.0f, ship.fuel - cost * static_cast<float>(rounds));
    }
}

// The units that fired, each paying its round unless the burst pays.
int16_t FireUnits(int16_t slot, int16_t w)
{
    const WeaponType& weapon = Weapons[w];
    // With kSalvoLimitedByAmmo set, CountBurst pays; paying here as well would charge the same
    // firing twice.
    const bool paysPerUnit = weapon.ammoType != kNoAmmunition && (weapon.flags4 & kSalvoLimitedByAmmo) == 0;
    // Read once before the loop, so that rounds paid inside it don't shorten the count.
    const int16_t units = GetWeaponAmmoLeft(slot, w);
    int16_t fired = 0;
    for (int16_t unit = 0; unit < units; ++unit) {
        // A unit that can't fire is passed over and the next still gets its try. The check is
        // repeated because earlier units may have drawn on the supply.
        if (!CanFireWeapon(slot, w) || !FireUnit(slot, w)) continue;
        ++fired;
        if (paysPerUnit) PaySupply(Ships[slot], w, 1);
    }
    return fired;
}

void Recoil(ShipObject& ship, const WeaponType& weapon)
{
    // Both 0 and -1 mean no recoil.
    if (weapon.recoil == 0 || weapon.recoil == -1 || !ShipClassInTable(ship.shipClass)) return;
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    // A class without mass would be pushed without limit.
    if (shipClass.mass <= 0) return;
    FloatPoint motion{ship.vx, ship.vy};
    // The push is opposite to the heading: 270 gives 450, which wraps to 90.
    const auto away = static_cast<int16_t>(TruncToInt32(static_cast<double>(ship.heading) + 180.0) % 360);
    AddThrust(away, static_cast<float>(weapon.recoil) / static_cast<float>(shipClass.mass), &motion,
              shipClass.topSpeed);
    ship.vx = motion.x;
    ship.vy = motion.y;
}

// Ships attacking the player reload slower the less feared the player is:
// the combat rating in units of class 0's strength.
float PlayerRatingFactor(int16_t target)
{
    // Slot 0 is the player; a ship with another target, or none, reloads at the normal rate.
    if (target != 0 || !ShipClassInTable(0)) return 1.0f;
    // Held in 64 bits so that 1600 times the strength can't wrap. With a strength of 5 the steps
    // lie at 500, 2000, 4000 and 8000, so a rating of 2500 gives 1.25.
    const int64_t rating = KillScore;
    const int64_t unit = ShipClasses[0].strength;
    if (rating < 100 * unit) return 1.75f;
    if (rating < 400 * unit) return 1.5f;
    if (rating < 800 * unit) return 1.25f;
    if (rating < 1600 * unit) return 1.1f;
    return 1.0f;
}

// Counts the firing into the burst; a burst's ammunition is paid at each
// burst count of firings, and the end of the burst brings the burst reload.
float CountBurst(ShipObject& ship, int16_t w, int16_t fired, float reload)
{
    const WeaponType& weapon = Weapons[w];
    if (weapon.burstCount <= 0) return reload;
    ShipWeaponEntry& entry = ship.weapons[w];
    entry.burstCount = static_cast<int16_t>(entry.burstCount + 1);
    // With a burst count of 3 and a scaled limit of 6, supply is paid on firings 3 and 6, and the
    // sixth also resets the counter and returns the burst reload. A salvo pays for the units of
    // the current firing only, other weapons a single round.
    if ((weapon.flags4 & kSalvoLimitedByAmmo) != 0 && entry.burstCount % weapon.burstCount == 0)
        PaySupply(ship, w, IsSalvo(weapon) ? fired : int16_t{1});
    if (entry.burstCount < ScaleWeaponValue(w, entry.count)) return reload;
    entry.burstCount = 0;
    return weapon.burstReload;
}

}  // namespace

void AIFireSecondaryWeapon(int16_t slot)
{
    if (!ShipSlotInTable(slot)) return;
    ShipObject& ship = Ships[slot];
    // Stamped before the checks, so it records the attempt even when nothing fires.
    ship.secondaryFireTick = TickCount();
    if (ClosesBeforeFiring(ship) || DisplayOnlyPass) return;
    const int16_t w = ship.secondaryWeapon;
    if (w < 0 || w >= kWeaponCount) return;
    ShipWeaponEntry& entry = ship.weapons[w];
    if (entry.reload > 0.0f || entry.count <= 0) return;
    const int16_t fired = FireUnits(slot, w);
    // Leaving here keeps the reload untouched, so the ship can try again at once.
    if (fired == 0) return;

    const WeaponType& weapon = Weapons[w];
    if ((weapon.flags3 & kFiringLightsWeaponGlow) != 0) ship.fireFlash = kFireFlash;
    PlayWeaponSound(ship, weapon.sound, kFiringPriority, (weapon.flags & kWeaponSoundNotRestarted) != 0);
    Recoil(ship, weapon);
    // Outside a salvo the wait follows the share that fired: 2 of 4 units with a reload time of 30
    // wait 15. The count was checked above 0 before firing, so the division holds.
    float reload = IsSalvo(weapon) ? weapon.reloadTime
                                   : static_cast<float>(fired) * weapon.reloadTime / static_cast<float>(entry.count);
    reload *= PlayerRatingFactor(ship.target);
    // Comes after the player factor, so a burst reload is used unscaled.
    reload = CountBurst(ship, w, fired, reload);
    entry.reload = reload;
    // Uses the final reload, so after the end of a burst the other weapons wait out the burst
    // reload too.
    if ((weapon.flags4 & kWeaponHoldsBackOthers) != 0) HoldBackOtherWeapons(ship, w, reload);
    // The behaviour step leads its aim by this weapon's shots.
    if (weapon.guidance == -1 || weapon.guidance == 6) ship.leadWeapon = w;
}

void AIResetWeaponTimers(int16_t slot)
{
    if (!ShipSlotInTable(slot) || !ShipClassInTable(Ships[slot].shipClass)) return;
    ShipObject& ship = Ships[slot];
    const ShipClass& shipClass = ShipClasses[ship.shipClass];
    for (int16_t w = 0; w < kWeaponCount; ++w) {
        const WeaponType& weapon = Weapons[w];
        // Only burst weapons the class carries by default are reset. They start by waiting a full
        // burst reload, whatever wait they had left.
        if (shipClass.defaultWeaponCounts[w] <= 0 || weapon.burstCount <= 0 || weapon.burstReload <= 0) continue;
        ship.weapons[w].burstCount = 0;
        ship.weapons[w].reload = weapon.burstReload;
    }
}
