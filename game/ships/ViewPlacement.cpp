/*
 * Converts world positions to view points measured from the ship in slot 0, which therefore sits
 * at the view centre.
 */
#include "game/ships/ViewPlacement.h"

#include "game/data/RecordTables.h"
#include "game/data/Setup.h"
#include "game/data/ShipObject.h"
#include "sprites/Sprite.h"

#include "platform/Forbidden.h"

Point ViewPointOf(float x, float y)
{
    const ShipObject& player = Ships[0];
    // Point takes v before h, so y comes first. A difference of -2.7 counts as -2.
    return Point{static_cast<int16_t>(static_cast<int32_t>(y - player.y) + ViewCenter.v),
                 static_cast<int16_t>(static_cast<int32_t>(x - player.x) + ViewCenter.h)};
}

void PlaceSpriteAtWorld(Sprite* sprite, float x, float y, int16_t offsetH, int16_t offsetV)
{
    const Point p = ViewPointOf(x, y);
    PlaceSpriteAt(sprite, static_cast<int16_t>(p.h - offsetH), static_cast<int16_t>(p.v - offsetV));
}
