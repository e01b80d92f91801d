/*
 * Decides what happens when sprites meet. The three public procedures take a pair of sprites, turn
 * user data back into table indices, and use the layer or the weapon's flags to drop pairs that do
 * not matter. Ships then pass a shot on to ApplyShotHit or take a box aboard, asteroids hand over
 * to ShotHitsAsteroid, and point-defence shots settle the matter here.
 */
#include "game/ships/Collisions.h"

#include "game/ai/AIRelations.h"
#include "game/data/RecordTables.h"
#include "game/data/Records.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/data/WeaponFlags.h"
#include "game/flow/GameLoop.h"
#include "game/player/OutfitEffects.h"
#include "game/player/SpriteSizes.h"
#include "game/player/StatusBar.h"
#include "game/ships/Effects.h"
#include "game/ships/ShotHits.h"
#include "sprites/Collisions.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

namespace {

constexpr double kCoarseFrameStep = 2.0;
constexpr int16_t kSmallShipWidth = 32;
constexpr int16_t kFirstJunk = 1000;
constexpr int kCommodityCount = 6;

// Callers test the full 32-bit index before narrowing it to int16_t. Narrowed first, 70000 would
// become 4464 and could pass for a valid entry.
bool InTable(int32_t index, int count) { return index >= 0 && index < count; }

// The null test keeps a sprite without a layer from matching a layer that was not created.
bool InLayer(const Sprite* sprite, FlightLayer layer)
{
    return FlightLayers[layer] != nullptr && sprite->layer == FlightLayers[layer];
}

bool InShotLayer(const Sprite* sprite)
{
    return InLayer(sprite, kShotLayer) || InLayer(sprite, kGuidedShotLayer) || InLayer(sprite, kUpperShotLayer);
}

// The cheap circle test when frames are coarse or the ship is small; the
// pixels otherwise.
bool ShipSpriteTouches(const Sprite* ship, const Sprite* other)
{
    if (FrameStep >= kCoarseFrameStep || GetSpriteWidth(ship) <= kSmallShipWidth) {
        return SpritesWithinRadius(ship, other);
    }
    return SpriteIntersects(ship, other);
}

// ShotHitsShip is asked before the sprites are compared, so the pixel test is spared for shots
// that cannot hit this ship. The hit is applied only once the shot is past its launch.
void ShotMeetsShip(const Sprite* shipSprite, const Sprite* shotSprite, int16_t slot)
{
    if (Shots == nullptr || !InTable(shotSprite->userData, kShotCount)) return;
    const int16_t shot = static_cast<int16_t>(shotSprite->userData);
    if (!ShotHitsShip(shot, slot) || !ShipSpriteTouches(shipSprite, shotSprite)) return;
    if (!ShotPastLaunch(shot)) return;
    ApplyShotHit(shot, slot, false);
}

bool Scooping(int16_t slot) { return slot == 0 ? Ships[0].scoopEnabled != 0 : AIIsScooping(slot); }

void PickUpBox(const Sprite* shipSprite, const Sprite* boxSprite, int16_t slot)
{
    if (CargoBoxes == nullptr || !InTable(boxSprite->userData, kCargoBoxCount) || !Scooping(slot)) return;
    CargoBox& box = CargoBoxes[boxSprite->userData];
    // Pods share the box layer and number their sprites in their own pool.
    if (box.sprite != boxSprite || box.life < 0.0f || !SpriteIntersects(shipSprite, boxSprite)) return;
    // Negative, so a second ship touching the box in the same pass is refused, yet not below -1,
    // so FreeBox cannot reuse the entry until DrawCargoBoxes has freed it.
    box.life = -1.0f;
    SetSpriteShown(box.sprite, false);
    ShipObject& ship = Ships[slot];
    if (InTable(box.commodity, kCommodityCount)) ++ship.cargo[box.commodity];
    if (slot != 0) return;
    // Special cargo is numbered from 1000, so 1003 is entry 3. Only the player gets this far;
    // other ships take aboard just the six commodities.
    const int32_t junk = box.commodity - kFirstJunk;
    if (InTable(junk, kJunkCount)) ++JunkTypes[junk].held;
    StatusBarDirty = true;
    UpdatePlayerAttributes();
}

}  // namespace

void ShipShotCollide(Sprite* sprite, Sprite* other, Rect*)
{
    if (sprite == nullptr || other == nullptr || Ships == nullptr || !InTable(sprite->userData, kShipSlots)) return;
    const int16_t slot = static_cast<int16_t>(sprite->userData);
    if (InShotLayer(other)) {
        ShotMeetsShip(sprite, other, slot);
    } else if (InLayer(other, kBoxLayer)) {
        PickUpBox(sprite, other, slot);
    }
}

void ShotAsteroidCollide(Sprite* sprite, Sprite* other, Rect*)
{
    if (sprite == nullptr || other == nullptr || Shots == nullptr) return;
    if (!InTable(sprite->userData, kAsteroidCount) || !InTable(other->userData, kShotCount)) return;
    const int16_t shot = static_cast<int16_t>(other->userData);
    const int16_t weapon = Shots[shot].weapon;
    // The weapon index is checked first because the flag test reads the table with it.
    if (!InTable(weapon, kWeaponCount) || (Weapons[weapon].flags2 & kWeaponMissesAsteroids)) return;
    if (SpriteIntersects(sprite, other)) ShotHitsAsteroid(shot, static_cast<int16_t>(sprite->userData));
}

void ShotShotCollide(Sprite* sprite, Sprite* other, Rect*)
{
    if (sprite == nullptr || other == nullptr || Shots == nullptr || !InLayer(other, kGuidedShotLayer)) return;
    if (!InTable(sprite->userData, kShotCount) || !InTable(other->userData, kShotCount)) return;
    ShotObject& defence = Shots[sprite->userData];
    ShotObject& missile = Shots[other->userData];
    // The defence shot is spent whatever happens to the missile.
    defence.life = 0.0f;
    // Hit points are tested before this shot's damage is taken off, so the shot that uses them up
    // does not remove the missile; the next one does. With 5 points, armour damage 4 and shield
    // damage 6, the loss is 4 + 3 = 7, leaving -2.
    if (missile.hitPoints <= 0) {
        missile.life = 0.0f;
        SetSpriteShown(missile.sprite, false);
        AddExplosionEffect(defence.x, defence.y, -1, 0, 0);
    } else if (InTable(defence.weapon, kWeaponCount)) {
        const WeaponType& w = Weapons[defence.weapon];
        missile.hitPoints = static_cast<int16_t>(missile.hitPoints - (w.armourDamage + w.shieldDamage / 2));
    }
    SetSpriteShown(sprite, false);
}
