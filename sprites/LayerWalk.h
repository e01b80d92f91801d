// Walking a layer while callbacks run. The walks take a sprite's successor
// before calling its procedures, so that a procedure may take the sprite
// itself out of the layer. A procedure may also remove or move that
// successor: then the walk goes on from the sprite's own link when the sprite
// is still in the layer, and stops the layer when both have left it (there is
// no place left to go on from). Procedures must not dispose sprites that a
// walk may still reach.
#pragma once

#include "sprites/Sprite.h"

inline Sprite* NextInLayer(const Sprite* sprite, Sprite* takenNext, const SpriteLayer* layer)
{
    if (takenNext == nullptr || takenNext->layer == layer) return takenNext;
    return sprite->layer == layer ? sprite->next : nullptr;
}
