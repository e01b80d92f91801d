// Once a frame, after the sprite pairs: shots against the stellars of the
// player's system, then the proximity fuses of the shots still flying.
#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/DebugLog.h"
#include "game/missions/Parser.h"
#include "game/player/Crime.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StellarStatus.h"
#include "game/ships/Collisions.h"
#include "game/ships/Effects.h"
#include "game/ships/ShotHits.h"
#include "platform/Truncate.h"
#include "sprites/Collisions.h"

#include "platform/Forbidden.h"

namespace {

constexpr int kSystemStellarSlots = 16;
constexpr int16_t kAttackOnStellar = 3;
constexpr int kCrimesPerDestroyedStellar = 10;
constexpr double kFuseWidthShare = 0.333;

bool InTable(int16_t index, int count) { return index >= 0 && index < count; }

// The game measures these distances between whole-number positions.
bool WithinDistance(float ax, float ay, float bx, float by, int32_t reach)
{
    // Squares are taken in 64 bits, since a difference of 50000 already squares to 2.5 billion,
    // beyond 32 bits. A point exactly at the reach counts as within it.
    const int64_t dx = static_cast<int64_t>(TruncToInt32(ax)) - TruncToInt32(bx);
    const int64_t dy = static_cast<int64_t>(TruncToInt32(ay)) - TruncToInt32(by);
    return dx * dx + dy * dy <= static_cast<int64_t>(reach) * reach;
}

// Expects a stellar whose strength has just run out, and is called once per destruction: the
// explosion, the control bits and the crimes would otherwise repeat.
void DestroyStellar(int16_t index, int16_t systemIndex, bool byPlayer)
{
    Stellar& s = StellarAt(index);
    if (s.explosionType != -1) CreateExplosion(s.x, s.y, s.explosionType, 0, true);
    DebugLogControlBitTest("destroying stellar", s.name, 1, index + kFirstRecordID, s.onDestroy);
    SetControlBits(s.onDestroy);
    // The last hit can take the strength well below zero: 40 less a hit of 100 is -60, and it
    // becomes -1 here.
    s.strength = -1;
    s.regenCountdown = s.regenDays;
    if (!byPlayer) return;
    // One destroyed stellar counts as ten attacks on its government.
    for (int i = 0; i < kCrimesPerDestroyedStellar; ++i) CommitCrime(systemIndex, s.government, kAttackOnStellar, -1);
}

// The first standing stellar the shot touches takes its damage.
void HitStellar(int16_t shotIndex, int16_t systemIndex)
{
    const ShotObject& shot = Shots[shotIndex];
    if (shot.sprite == nullptr) return;
    for (int k = 0; k < kSystemStellarSlots; ++k) {
        const int16_t index = SystemAt(systemIndex).stellars[k];
        if (!InTable(index, kStellarCount)) continue;
        Stellar& s = StellarAt(index);
        // A maximum strength of 0 or less means that shots pass over the stellar without harming
        // it.
        if (s.maxStrength <= 0 || StellarIsDestroyed(index) || s.sprite == nullptr) continue;
        if (!SpriteIntersects(shot.sprite, s.sprite)) continue;
        const WeaponType& w = Weapons[shot.weapon];
        // Both kinds of damage come off the one strength value, as shield and armour are not kept
        // apart here.
        s.strength -= w.shieldDamage + w.armourDamage;
        ShowShotImpact(shotIndex);
        EndShotWithoutEffects(shotIndex);
        // The stellar was still standing before this damage, so the destruction runs only on the
        // hit that brings it down.
        if (StellarIsDestroyed(index)) DestroyStellar(index, systemIndex, shot.owner == 0);
        return;
    }
}

// Sets the shot off against the first ship in slot order that is close enough, not the nearest.
// Asteroids are tried only when no ship trips it, and at most one target is hit per call.
void TripFuse(int16_t shotIndex, int16_t systemIndex)
{
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || ship.systemIndex != systemIndex || !ShotHitsShip(shotIndex, slot)) continue;
        // The reach grows with the ship's sprite: a safety distance of 20 and a sprite 60 wide
        // give 39.98, cut to 39. Asteroids below get the bare safety distance.
        const int32_t reach = TruncToInt32(w.safetyDistance + GetSpriteWidth(ship.baseSprite) * kFuseWidthShare);
        if (WithinDistance(ship.x, ship.y, shot.x, shot.y, reach)) {
            ApplyShotHit(shotIndex, slot, true);
            return;
        }
    }
    if (w.flags2 & kWeaponMissesAsteroids || Asteroids == nullptr) return;
    for (int16_t a = 0; a < kAsteroidCount; ++a) {
        const AsteroidObject& asteroid = Asteroids[a];
        if (asteroid.inUse && WithinDistance(asteroid.x, asteroid.y, shot.x, shot.y, w.safetyDistance)) {
            ShotHitsAsteroid(shotIndex, a);
            return;
        }
    }
}

}  // namespace

void HandleStellarDestruction()
{
    if (Shots == nullptr || Ships == nullptr) return;
    const int16_t systemIndex = Ships[0].systemIndex;
    if (!InTable(systemIndex, kSystemCount)) return;
    for (int16_t i = 0; i < kShotCount; ++i) {
        const ShotObject& shot = Shots[i];
        // Shots whose life has run out are skipped, and the weapon index is checked here because
        // both handlers use it unchecked.
        if (shot.life < 0.0f || !InTable(shot.weapon, kWeaponCount) || !ShotPastLaunch(i)) continue;
        const WeaponType& w = Weapons[shot.weapon];
        if (w.flags3 & kWeaponHitsStellars) HitStellar(i, systemIndex);
        // The life is read again because the stellar hit just above may have ended the shot, and a
        // spent shot must not trip its fuse as well.
        if (shot.life >= 0.0f && w.safetyDistance > 0) TripFuse(i, systemIndex);
    }
}
