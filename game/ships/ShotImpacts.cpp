// What a shot does where it hits: on a ship, its blast on the ships around, on
// an asteroid.
#include <algorithm>
#include <cstdlib>

#include "game/ai/AIRelations.h"
#include "game/data/AITypes.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/player/AsteroidBreaking.h"
#include "game/player/ShipState.h"
#include "game/player/WeaponCharge.h"
#include "game/ships/Damage.h"
#include "game/ships/Effects.h"
#include "game/ships/Geometry.h"
#include "game/ships/ShotHits.h"
#include "game/ships/Shots.h"
#include "game/ships/VoiceCues.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr int16_t kShotSparkSpread = 20;
constexpr int16_t kSparkFadeMode = 32;
constexpr int16_t kDyingCueKind = 2;
constexpr uint16_t kClassNoVoiceCue = 0x10;  // second class flags word
constexpr float kAsteroidSpeedLimit = 2.0f;
constexpr int16_t kMinerFactor = 10;

bool InTable(int16_t index, int count) { return index >= 0 && index < count; }

bool ValidClass(const ShipObject& ship) { return InTable(ship.shipClass, kShipClassCount); }

// Both axes within the radius, edges included.
bool WithinBlast(const ShipObject& ship, const ShotObject& shot, int16_t radius)
{
    return std::abs(ship.x - shot.x) <= radius && std::abs(ship.y - shot.y) <= radius;
}

// Damage as it is handed to a blast: already worn down by the shot's periods after a hit on a
// ship, the weapon's full values around an asteroid.
struct Damage {
    int16_t armour;
    int16_t shield;
};

void DamageByBlast(int16_t slot, int16_t shotIndex, Damage damage, int16_t attacker, int16_t provocation)
{
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    const FloatPoint at{shot.x, shot.y};
    // The provocation differs by caller: 0 around a ship that was hit, the weapon's reload time
    // around an asteroid.
    ApplyDamage(slot, &at, w.recoil, damage.armour, damage.shield, attacker, false, false, shot.disableOnly != 0, false,
                (w.flags & kWeaponThroughShields) != 0, provocation);
    ApplyWeaponCharge(slot, shot.weapon, &at);
}

// The player's fighting escorts call out when their target starts dying.
void CueEscortsOnKill(int16_t victim)
{
    for (int16_t slot = 1; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // The player's slot 0 is left out by the loop's start. Only ships led directly by the
        // player count, not escorts of escorts, and the victim itself does not call.
        if (slot == victim || ship.active == 0 || ship.leader != 0 || ship.target != victim) continue;
        // The class is checked before it indexes ShipClasses below.
        if (IsTraderAIType(ship.aiType) || !AIIsFighting(slot) || !ValidClass(ship)) continue;
        const ShipClass& c = ShipClasses[ship.shipClass];
        if (c.flags2 & kClassNoVoiceCue) continue;
        SetVoiceCue(kDyingCueKind, c.commGovernment, ship.voice);
    }
}

// A hit's blast ignores which classes the weapon may hit.
void BlastAroundShip(int16_t shotIndex, int16_t victim, Damage damage)
{
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    // This blast spares an AI firer, but the player's own hurts the player unless the weapon has
    // the flag. An owner of -1 matches no slot below.
    const bool ownerSpared = shot.owner > 0 || (w.flags & kBlastSparesOwner);
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        // The victim has taken the direct hit already and must not be hurt twice.
        if (slot == victim || ship.active == 0 || !ValidClass(ship)) continue;
        if (slot == shot.owner && ownerSpared) continue;
        if (WithinBlast(ship, shot, w.blastRadius)) DamageByBlast(slot, shotIndex, damage, shot.owner, 0);
    }
}

// Only the player's shots blast around an asteroid, and only ships the weapon
// may hit.
void BlastAroundAsteroid(int16_t shotIndex)
{
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    if (shot.owner != 0 || w.blastRadius <= 0 || (w.flags3 & kWeaponHitsStellars)) return;
    const int16_t provocation = static_cast<int16_t>(TruncToInt32(w.reloadTime));
    for (int16_t slot = 0; slot < kShipSlots; ++slot) {
        const ShipObject& ship = Ships[slot];
        if (ship.active == 0 || !ValidClass(ship)) continue;
        if (ShipClasses[ship.shipClass].flags & kClassHitByStellarWeapons) continue;
        // The owner is slot 0 here, as shots of other owners have left above.
        if (slot == 0 && (w.flags & kBlastSparesOwner)) continue;
        if (WithinBlast(ship, shot, w.blastRadius)) {
            DamageByBlast(slot, shotIndex, {w.armourDamage, w.shieldDamage}, 0, provocation);
        }
    }
}

void PushAsteroid(AsteroidObject& asteroid, const ShotObject& shot, const WeaponType& w)
{
    if (w.recoil == 0 || !InTable(asteroid.type, kAsteroidTypeCount)) return;
    const int16_t mass = AsteroidTypes[asteroid.type].mass;
    // Also keeps a zero mass out of the division below.
    if (mass <= 0) return;
    FloatPoint velocity{asteroid.dx, asteroid.dy};
    // The cast keeps the fraction: recoil 5 on mass 10 is a thrust of 0.5, not 0. A heavier
    // asteroid therefore gains less speed from the same shot.
    AddThrust(static_cast<int16_t>(TruncToInt32(shot.heading)), static_cast<float>(w.recoil) / mass, &velocity,
              kAsteroidSpeedLimit);
    ClampVector(&velocity, kAsteroidSpeedLimit);
    asteroid.dx = velocity.x;
    asteroid.dy = velocity.y;
}

}  // namespace

void ShowWeaponImpact(const WeaponType& w, float x, float y, int16_t sparkSpread)
{
    CreateExplosion(x, y, w.explosionType, w.blastRadius, true);
    if (w.hitSparkCount <= 0) return;
    const int16_t life = w.hitSparkLife;
    // The two lives are the shortest and the longest: a spark life of 40 gives 40 to 50.
    SpawnDebris(static_cast<int16_t>(TruncToInt32(x)), static_cast<int16_t>(TruncToInt32(y)), w.hitSparkSpeed,
                sparkSpread, life, static_cast<int16_t>(TruncToInt32(life * 1.25)), w.colors[2], kSparkFadeMode,
                w.hitSparkCount, 0);
}

void ShowShotImpact(int16_t shotIndex)
{
    // Neither index is checked here; the hit functions below test the shot and its weapon before
    // they call.
    const ShotObject& shot = Shots[shotIndex];
    ShowWeaponImpact(Weapons[shot.weapon], shot.x, shot.y, kShotSparkSpread);
}

void EndShotWithoutEffects(int16_t shotIndex)
{
    ShotObject& shot = Shots[shotIndex];
    shot.life = -1.0f;
    // HandleShot sees the spent life on its next update and calls End, which runs the end effects
    // only for a visible sprite. Hiding it here keeps the sub-munitions and the explosion from
    // coming twice.
    if (shot.sprite != nullptr && shot.sprite->frameCount > 0) SetSpriteShown(shot.sprite, false);
}

void ApplyShotHit(int16_t shotIndex, int16_t slot, bool withSubmunitions)
{
    if (Shots == nullptr || !InTable(shotIndex, kShotCount) || !ShipSlotInTable(slot)) return;
    const ShotObject& shot = Shots[shotIndex];
    if (!ValidClass(Ships[slot]) || !InTable(shot.weapon, kWeaponCount)) return;
    const WeaponType& w = Weapons[shot.weapon];
    ShowShotImpact(shotIndex);
    // Each period the shot has lived takes a point off both damages.
    const int16_t worn = std::max<int16_t>(shot.periodCount, 0);
    // An armour damage of 10 becomes 7 after 3 periods and stays at 0 after 10 or more. The blast
    // below uses the same worn values.
    const Damage damage{std::max<int16_t>(static_cast<int16_t>(w.armourDamage - worn), 0),
                        std::max<int16_t>(static_cast<int16_t>(w.shieldDamage - worn), 0)};
    // Read before the damage is applied, so the escorts call out only on the hit that starts the
    // dying, not on later hits on a dying ship.
    const bool wasDying = IsShipDestroyed(slot);
    ApplyWeaponCharge(slot, shot.weapon, nullptr);
    const FloatPoint at{shot.x, shot.y};
    ApplyDamage(slot, &at, w.recoil, damage.armour, damage.shield, shot.owner, true, shot.target == slot,
                shot.disableOnly != 0, false, (w.flags & kWeaponThroughShields) != 0,
                static_cast<int16_t>(TruncToInt32(w.reloadTime)));
    if (!wasDying && IsShipDestroyed(slot)) CueEscortsOnKill(slot);
    if (w.blastRadius > 0) BlastAroundShip(shotIndex, slot, damage);
    if (withSubmunitions && w.subCount > 0) FireSubmunitions(shotIndex, slot);
    EndShotWithoutEffects(shotIndex);
}

void ShotHitsAsteroid(int16_t shotIndex, int16_t asteroidIndex)
{
    if (Shots == nullptr || Asteroids == nullptr || !InTable(shotIndex, kShotCount)) return;
    if (!InTable(asteroidIndex, kAsteroidCount) || !InTable(Shots[shotIndex].weapon, kWeaponCount)) return;
    const ShotObject& shot = Shots[shotIndex];
    const WeaponType& w = Weapons[shot.weapon];
    AsteroidObject& asteroid = Asteroids[asteroidIndex];
    ShowShotImpact(shotIndex);
    BlastAroundAsteroid(shotIndex);
    // Wear comes from the shield damage; the armour damage plays no part. A mining weapon with 12
    // takes off 120.
    const int32_t wear = (w.flags3 & kWeaponMinesAsteroids) ? w.shieldDamage * kMinerFactor : w.shieldDamage;
    asteroid.hitPoints = static_cast<int16_t>(static_cast<uint16_t>(asteroid.hitPoints - wear));
    // Breaking needs a value below 0: 50 points less 50 leaves the asteroid whole and pushed, less
    // 51 breaks it.
    if (asteroid.hitPoints < 0) {
        BreakAsteroid(asteroid);
    } else {
        PushAsteroid(asteroid, shot, w);
    }
    EndShotWithoutEffects(shotIndex);
}
