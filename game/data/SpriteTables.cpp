/*
 * Defines the global tables of master sprites, pictures and layered pool sprites, and tears them
 * down. Each sprite, pool or master, goes down one path: out of its layer if it is in one, then
 * its borrowed frames are dropped, then it is disposed. DisposeGameSprites fixes the order across
 * the tables, since a pool sprite's frames belong to a master that must outlive it.
 * DisposeGamePictures releases the pictures and patterns separately and depends on none of that
 * order.
 */
#include "game/data/SpriteTables.h"

#include <algorithm>
#include <iterator>

#include "game/data/SpriteSetup.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"
#include "toolbox/Pictures.h"

#include "platform/Forbidden.h"

Sprite* ShotGraphics[kShotGraphicCount];
Sprite* ExplosionGraphics[kExplosionGraphicCount];
Sprite* CargoBoxGraphics[kCargoBoxGraphicCount];
Sprite* AsteroidGraphics[kAsteroidGraphicCount];
Sprite* MainScreenButtonSprites[kMainScreenButtonCount];
Sprite* StarGraphic;
Sprite* ButtonHighlightSprite;
Sprite* CursorSprite;
Sprite* NavBracketGraphic;
Sprite* WeaponBracketGraphic;
Sprite* SmokeGraphics[kSmokeGraphicCount];
Sprite* HitIndicatorSprite;
Sprite* NavIndicatorSprite;
Sprite* StellarGraphics[kStellarGraphicCount];
Sprite* ShipMasterSprites[kShipSpriteKinds][kShipClassCount];

DecodedImage* TargetPictures[kShipClassCount];
DecodedImage* RadarPatterns[kRadarPatternCount];
DecodedImage* MapIcons[kMapIconCount];

Sprite* StellarSprites[kStellarSpriteCount];
Sprite* NavBrackets[kBracketCount];
Sprite* WeaponBrackets[kBracketCount];

namespace {

// A sprite still linked into a layer would leave the layer pointing at freed
// memory.
void DisposeLayeredSprite(Sprite** sprite)
{
    if (*sprite != nullptr && (*sprite)->layer != nullptr) RemoveSpriteFromLayer(*sprite);
    DisposePoolSprite(sprite);
}

// Works for any record type with a Sprite* member called sprite. The null test covers a record
// table that was never allocated; count must not exceed the table's length.
template <typename Record>
void DisposeRecordSprites(Record* records, int count)
{
    if (records == nullptr) return;
    for (int i = 0; i < count; ++i) DisposeLayeredSprite(&records[i].sprite);
}

void DisposeSprites(Sprite** sprites, int count)
{
    for (int i = 0; i < count; ++i) DisposeLayeredSprite(&sprites[i]);
}

void DisposeShipSlotSprites()
{
    if (Ships == nullptr) return;
    for (int slot = 0; slot < kShipSlots; ++slot) {
        ShipObject& ship = Ships[slot];
        // The addresses of the six members are collected, not their values, because disposal works
        // through a pointer to the member itself.
        Sprite** sprites[] = {&ship.baseSprite,       &ship.glowSprite,      &ship.lightSprite,
                              &ship.weaponGlowSprite, &ship.alternateSprite, &ship.shieldSprite};
        for (Sprite** sprite : sprites) DisposeLayeredSprite(sprite);
    }
}

// Pool sprites draw from the masters' frames: the pools go first.
void DisposePools()
{
    DisposeShipSlotSprites();
    DisposeRecordSprites(Explosions, kExplosionEntries);
    DisposeRecordSprites(SmokeEntries, kSmokeEntries);
    DisposeRecordSprites(Pods, kPodEntries);
    DisposeRecordSprites(Shots, kShotCount);
    DisposeRecordSprites(CargoBoxes, kCargoBoxCount);
    DisposeRecordSprites(Asteroids, kAsteroidCount);
    DisposeRecordSprites(Starfield, kStarfieldCount);
    DisposeSprites(StellarSprites, kStellarSpriteCount);
    DisposeSprites(NavBrackets, kBracketCount);
    DisposeSprites(WeaponBrackets, kBracketCount);
}

void DisposeMasters()
{
    Sprite** singles[] = {&StarGraphic,          &ButtonHighlightSprite, &CursorSprite,      &NavBracketGraphic,
                          &WeaponBracketGraphic, &HitIndicatorSprite,    &NavIndicatorSprite};
    for (Sprite** sprite : singles) DisposeLayeredSprite(sprite);
    DisposeSprites(ShotGraphics, kShotGraphicCount);
    DisposeSprites(ExplosionGraphics, kExplosionGraphicCount);
    DisposeSprites(CargoBoxGraphics, kCargoBoxGraphicCount);
    DisposeSprites(AsteroidGraphics, kAsteroidGraphicCount);
    DisposeSprites(MainScreenButtonSprites, kMainScreenButtonCount);
    DisposeSprites(SmokeGraphics, kSmokeGraphicCount);
    DisposeSprites(StellarGraphics, kStellarGraphicCount);
    // One row for each ShipSpriteKind, each row holding kShipClassCount sprites.
    for (auto& kind : ShipMasterSprites) DisposeSprites(kind, kShipClassCount);
}

}  // namespace

// Only overwrites the pointers and disposes nothing, so sprites still held in these four tables
// would be lost. The other master tables keep their contents.
void ClearSpriteFrameTables()
{
    // The reference keeps each row's array type, which std::begin and std::end need; a copy would
    // decay to a plain pointer.
    for (auto& kind : ShipMasterSprites) std::fill(std::begin(kind), std::end(kind), nullptr);
    std::fill(std::begin(ShotGraphics), std::end(ShotGraphics), nullptr);
    std::fill(std::begin(ExplosionGraphics), std::end(ExplosionGraphics), nullptr);
    std::fill(std::begin(StellarGraphics), std::end(StellarGraphics), nullptr);
}

void DisposePoolSprite(Sprite** sprite)
{
    if (sprite == nullptr || *sprite == nullptr) return;
    // Pointer and count are cleared together, so DisposeSprite meets a sprite without frames
    // instead of a count with nothing behind it.
    if ((*sprite)->framesShared) {
        (*sprite)->frames = nullptr;
        (*sprite)->frameCount = 0;
    }
    DisposeSprite(sprite);
}

void DisposeGameSprites()
{
    DisposePools();
    DisposeSpinAngles();
    DisposeMasters();
    // Iterating by reference lets the null reach the table, so no entry keeps pointing at a
    // released icon.
    for (DecodedImage*& icon : MapIcons) {
        DisposeCIcon(icon);
        icon = nullptr;
    }
}

void DisposeGamePictures()
{
    for (DecodedImage*& pattern : RadarPatterns) {
        DisposePixPat(pattern);
        pattern = nullptr;
    }
    for (DecodedImage*& picture : TargetPictures) {
        KillPicture(picture);
        picture = nullptr;
    }
}
