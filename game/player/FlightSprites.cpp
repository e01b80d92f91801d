/*
 * Changes a sprite's layer or visibility, and tolerates sprites that do not exist.
 */
#include "game/player/FlightSprites.h"

#include "game/data/SpriteTables.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"

#include "platform/Forbidden.h"

void MoveSpriteToLayer(Sprite* sprite, SpriteLayer* layer)
{
    if (sprite == nullptr || layer == nullptr || sprite->layer == layer) return;
    // The old layer is left first, so the sprite is not added to a second one while still in it.
    if (sprite->layer != nullptr) RemoveSpriteFromLayer(sprite);
    AddSpriteToLayer(layer, sprite);
}

void HideTargetCursorSprite()
{
    if (CursorSprite != nullptr) SetSpriteShown(CursorSprite, false);
}
