// The master sprites every flight sprite is cloned from, the pictures and
// patterns loaded with them, and the pooled sprites that belong to no record
// table. Sprite loading fills them; a null entry is nothing to draw.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "game/data/RecordTables.h"

struct DecodedImage;
struct Sprite;

constexpr int kShotGraphicCount = 256;
constexpr int kExplosionGraphicCount = 64;
constexpr int kCargoBoxGraphicCount = 5;
constexpr int kAsteroidGraphicCount = 16;
constexpr int kMainScreenButtonCount = 6;
constexpr int kSmokeGraphicCount = 2;
constexpr int kStellarGraphicCount = 256;
constexpr int kRadarPatternCount = 10;
constexpr int kMapIconCount = 2;
constexpr int kStellarSpriteCount = 16;
constexpr int kBracketCount = 4;

// The six masters of a ship class.
enum ShipSpriteKind : int {
    kShipBaseSprite,
    kShipGlowSprite,
    kShipLightSprite,
    kShipWeaponGlowSprite,
    kShipAlternateSprite,
    kShipShieldSprite,
    kShipSpriteKinds
};

extern Sprite* ShotGraphics[kShotGraphicCount];
extern Sprite* ExplosionGraphics[kExplosionGraphicCount];
extern Sprite* CargoBoxGraphics[kCargoBoxGraphicCount];
extern Sprite* AsteroidGraphics[kAsteroidGraphicCount];
extern Sprite* MainScreenButtonSprites[kMainScreenButtonCount];
extern Sprite* StarGraphic;
extern Sprite* ButtonHighlightSprite;
extern Sprite* CursorSprite;
extern Sprite* NavBracketGraphic;
extern Sprite* WeaponBracketGraphic;
extern Sprite* SmokeGraphics[kSmokeGraphicCount];
extern Sprite* HitIndicatorSprite;
extern Sprite* NavIndicatorSprite;
extern Sprite* StellarGraphics[kStellarGraphicCount];
extern Sprite* ShipMasterSprites[kShipSpriteKinds][kShipClassCount];

// Decoded PICT 3000 + class; null when the class has none.
extern DecodedImage* TargetPictures[kShipClassCount];
extern DecodedImage* RadarPatterns[kRadarPatternCount];
// cicn 15000 and 15001 of the navigation map.
extern DecodedImage* MapIcons[kMapIconCount];

// Pools that no record table holds.
extern Sprite* StellarSprites[kStellarSpriteCount];
extern Sprite* NavBrackets[kBracketCount];
extern Sprite* WeaponBrackets[kBracketCount];

// Empties the per-class and per-kind master tables (before anything loads).
void ClearSpriteFrameTables();

// Nothing for a null pointer or sprite. A sprite that draws from another's
// frames forgets them first, so the master keeps its own.
void DisposePoolSprite(Sprite** sprite);

// The clean-up step "disposing sprites": every pooled sprite (out of its
// layer first), then every master and the map icons.
void DisposeGameSprites();
// Part of "disposing patterns & picts": the radar patterns and the target
// pictures.
void DisposeGamePictures();
