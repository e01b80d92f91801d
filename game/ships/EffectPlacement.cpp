/*
 * Converts a world position to a place in the view, with the player's ship at ViewCenter.
 */
#include "game/ships/EffectPlacement.h"

#include <cstdint>

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "game/player/SpriteSizes.h"
#include "platform/Truncate.h"
#include "sprites/Sprite.h"
#include "toolbox/QuickDraw.h"

#include "platform/Forbidden.h"

void PlaceEffectSprite(Sprite* sprite, float x, float y)
{
    // With the centre at 400, a sprite 31 wide and 100.7 to the right goes to 400 + 100 - 15 =
    // 485.
    const int32_t h = TruncToInt32(x - Ships[0].x) + ViewCenter.h - GetSpriteWidth(sprite) / 2;
    const int32_t v = TruncToInt32(y - Ships[0].y) + ViewCenter.v - GetSpriteHeight(sprite) / 2;
    PlaceSpriteAt(sprite, Wrap16(h), Wrap16(v));
}
